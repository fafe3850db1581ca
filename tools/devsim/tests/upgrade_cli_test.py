#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""vorlisk-cli upgrade against devsim on loopback: two devices with different outcomes in one
run, the checksum devsim prints, the fault modes' outcomes and exit codes, a device code that
equals the tool's own cancel, uploads in parallel, Ctrl-C during slow uploads, and progress on
a slow link that follows what the device took."""
import argparse
import os
import random
import signal
import subprocess
import sys
import tempfile
import threading
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tests", "netns"))
from netns import Lines, check, outcome  # noqa: E402

SUCCESS = "The upgrade file upload successful, equipment upgrading ... ..."
DEVICE_FAILED = "The upgrade file transfer failed \uff01 "
NETWORK_FAILED = "Network anomaly,the upgrade file transfer failed \uff01"
# Each device by the name the test uses, with its own settings.
DEVICES = {"": "", "reject": "upgrade_fault=reject", "close": "upgrade_fault=close",
           "no_at": "upgrade_fault=no_at", "drop": "upgrade_fault=drop",
           "slow": "upgrade_fault=slow", "slow2": "upgrade_fault=slow",
           "code206": "upgrade_code=206", "other": ""}
FAULTS = list(DEVICES)


def start_devsim(devsim):
    specs = []
    for settings in DEVICES.values():
        specs += ["--device", "ip=127.0.0.1,http=0" + (f",{settings}" if settings else "")]
    process = subprocess.Popen([devsim, "--bind", "127.0.0.1", "--port", "0",
                                "--http-bind", "127.0.0.1"] + specs,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    lines = Lines(process)
    ready = lines.wait_for(lambda l: l.startswith("ready"))
    ports = [int(l.split("http=")[1].split()[0]) for l in lines.snapshot()
             if l.startswith("listening http=")]
    if ready is None or len(ports) != len(FAULTS):
        process.kill()
        sys.exit(f"devsim did not start: {lines.snapshot()}")
    return process, lines, dict(zip(FAULTS, ports))


# What a slow link's device holds in its buffer, and the read it is logging.
SLOW_LINK_AHEAD = 64 * 1024 + 1280


def check_slow_link_progress(bin_dir, package, size):
    """The CLI's progress against a 40 KiB/s device, its lines and devsim's in one pipe, so their
    order is the order they were written: each count is at most SLOW_LINK_AHEAD past what
    devsim had logged as received before it."""
    read_end, write_end = os.pipe()
    devsim = subprocess.Popen([os.path.join(bin_dir, "vorlisk-devsim"), "--bind", "127.0.0.1",
                               "--port", "0", "--http-bind", "127.0.0.1", "--device",
                               "ip=127.0.0.1,http=0,upgrade_rate=40"], stdout=write_end,
                              stderr=subprocess.DEVNULL)
    lines = []
    ready = threading.Event()

    def read():
        with os.fdopen(read_end, encoding="utf-8", errors="replace") as shared:
            for line in shared:
                lines.append(line.rstrip("\n"))
                if line.startswith("ready"):
                    ready.set()
        ready.set()

    reader = threading.Thread(target=read, daemon=True)
    reader.start()
    try:
        check(ready.wait(timeout=10) and any(l.startswith("ready") for l in lines),
              f"devsim did not start: {lines}")
        port = next(int(l.split("http=")[1].split()[0]) for l in lines
                    if l.startswith("listening http="))
        target = f"127.0.0.1:{port}"
        cli = subprocess.run([os.path.join(bin_dir, "vorlisk-cli"), "upgrade", "--package",
                              package, target], stdout=subprocess.PIPE, stderr=write_end,
                             text=True, timeout=120)
        check(cli.returncode == 0, f"slow link: rc={cli.returncode} {cli.stdout!r}")
    finally:
        devsim.send_signal(signal.SIGTERM)
        devsim.wait(timeout=40)
        os.close(write_end)
        reader.join(timeout=10)
    logged, shown, most_ahead = 0, [], 0
    for line in lines:
        if " receiving=" in line:
            logged = int(line.split(" receiving=")[1])
        elif line.startswith(target) and "bytes taken by the device" in line:
            taken = int(line.split()[2].split("/")[0])
            shown.append(taken)
            most_ahead = max(most_ahead, taken - logged)
    check(shown and shown[-1] == size, f"slow link progress: {shown}")
    check(most_ahead <= SLOW_LINK_AHEAD,
          f"the progress ran {most_ahead} bytes ahead of the device: {lines}")
    check(f"{target} Waiting for the device to finish\u2026" in lines,
          f"no wait for the device: {lines[-5:]}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True)
    args = parser.parse_args()
    cli = os.path.join(args.bin, "vorlisk-cli")
    process, log, ports = start_devsim(os.path.join(args.bin, "vorlisk-devsim"))
    try:
        with tempfile.TemporaryDirectory() as folder:
            package = os.path.join(folder, "camera.package")
            data = random.Random(7).randbytes(3 * 1024 * 1024 + 1281)
            with open(package, "wb") as f:
                f.write(data)

            def upgrade(*targets, timeout=120, options=()):
                return subprocess.run([cli, "upgrade", "--package", package, *options,
                                       *targets], capture_output=True, text=True,
                                      timeout=timeout)

            def outcome_lines(result):
                return [l for l in result.stdout.splitlines() if not l.startswith("Start load")]

            # Two devices in one run, each named with its own outcome.
            good, bad = f"127.0.0.1:{ports['']}", f"127.0.0.1:{ports['reject']}"
            seen = len(log.snapshot())
            result = upgrade(bad, good)
            outcomes = [l for l in result.stdout.splitlines() if not l.startswith("Start load")]
            check(result.returncode == 1, f"one failed device must fail the run: {result.returncode}")
            check(outcomes == [f"{bad}  {DEVICE_FAILED}", f"{good}  {SUCCESS}"],
                  f"outcomes: {outcomes}")
            check(result.stdout.count("Start load upgrade file ") == 2, result.stdout)
            crc = f"crc32={zlib.crc32(data):08x}"
            check(log.wait_for(lambda l: crc in l and "result=0" in l, start=seen) is not None,
                  f"devsim did not report {crc}: {log.snapshot()[seen:]}")
            check("100%" in result.stderr, f"no progress lines: {result.stderr[-300:]!r}")

            result = upgrade(good)
            check(result.returncode == 0, f"success exits 0: {result.returncode} {result.stdout!r}")

            # A device that answers the number of the tool's own cancel has failed; the batch
            # goes on to the next device, and the run fails rather than reading as cancelled.
            code206, other = f"127.0.0.1:{ports['code206']}", f"127.0.0.1:{ports['other']}"
            seen = len(log.snapshot())
            result = upgrade(code206, other)
            check(result.returncode == 1, f"device code 206: rc={result.returncode}")
            check(outcome_lines(result) ==
                  [f"{code206}  {NETWORK_FAILED} (206: device code 206)", f"{other}  {SUCCESS}"],
                  f"device code 206: {result.stdout!r}")
            check(log.wait_for(lambda l: "result=206" in l, start=seen) is not None,
                  f"devsim did not answer 206: {log.snapshot()[seen:]}")

            # Several at once: every device upgraded, the outcomes in the order given.
            targets = [bad, good, code206, other]
            for parallel in ("1", "4"):
                result = upgrade(*targets, options=("--parallel", parallel))
                check(result.returncode == 1 and outcome_lines(result) == [
                    f"{bad}  {DEVICE_FAILED}", f"{good}  {SUCCESS}",
                    f"{code206}  {NETWORK_FAILED} (206: device code 206)", f"{other}  {SUCCESS}"],
                    f"--parallel {parallel}: rc={result.returncode} out={result.stdout!r}")
                check(result.stdout.count("Start load upgrade file ") == 4, result.stdout)
            result = upgrade(good, other, options=("--parallel", "2"))
            check(result.returncode == 0, f"--parallel 2 success: rc={result.returncode}")
            for bad_value in ("0", "65", "x"):
                result = upgrade(good, options=("--parallel", bad_value))
                check(result.returncode == 2, f"--parallel {bad_value}: rc={result.returncode}")

            # Larger than what the loopback's socket buffers can hold, so that the reset of
            # "drop" always arrives while the tool is still sending.
            large = os.path.join(folder, "large.package")
            with open(large, "wb") as f:
                f.write(data * 6)
            for fault, reason in (("close", "(400: "), ("no_at", "(400: "), ("drop", "(205: ")):
                target = f"127.0.0.1:{ports[fault]}"
                result = subprocess.run([cli, "upgrade", "--package", large, target],
                                        capture_output=True, text=True, timeout=120)
                check(result.returncode == 1 and f"{target}  {NETWORK_FAILED} {reason}" in
                      result.stdout, f"{fault}: rc={result.returncode} out={result.stdout!r}")

            # Ctrl-C (or SIGTERM) while the slow device takes its bytes: cancelled, the next one
            # not started, and the exit code says which signal ended the command.
            slow = f"127.0.0.1:{ports['slow']}"
            for stop, code in ((signal.SIGINT, 130), (signal.SIGTERM, 143)):
                running = subprocess.Popen([cli, "upgrade", "--package", package, slow, good],
                                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                           text=True)
                progress = Lines(running)
                check(progress.wait_for(lambda l: l.startswith(slow) and "% " in l) is not None,
                      f"no progress from the slow device: {progress.snapshot()}")
                running.send_signal(stop)
                running.wait(timeout=60)
                # The exit can come before the reader thread has taken the last lines.
                progress.wait_for(lambda l: l.startswith(f"{good}  not started"), timeout=10)
                out = "\n".join(progress.snapshot())
                check(running.returncode == code, f"{stop.name}: rc={running.returncode}")
                check(f"{slow}  cancelled during the upload" in out, f"cancel: {out!r}")
                check(f"{good}  not started (cancelled)" in out, f"cancel: {out!r}")

            # Ctrl-C while two slow uploads run at once ends both; the rest are not started.
            slow2 = f"127.0.0.1:{ports['slow2']}"
            running = subprocess.Popen([cli, "upgrade", "--package", package, "--parallel", "2",
                                        slow, slow2, good], stdout=subprocess.PIPE,
                                       stderr=subprocess.STDOUT, text=True)
            progress = Lines(running)
            for target in (slow, slow2):
                check(progress.wait_for(lambda l: l.startswith(target) and "% " in l) is not None,
                      f"no progress from {target}: {progress.snapshot()}")
            running.send_signal(signal.SIGINT)
            running.wait(timeout=60)
            progress.wait_for(lambda l: l.startswith(f"{good}  not started"), timeout=10)
            out = "\n".join(progress.snapshot())
            check(running.returncode == 130, f"parallel SIGINT: rc={running.returncode}")
            for target in (slow, slow2):
                check(f"{target}  cancelled during the upload" in out,
                      f"parallel cancel {target}: {out!r}")
            check(f"{good}  not started (cancelled)" in out, f"parallel cancel: {out!r}")

            slow_link = os.path.join(folder, "slow-link.package")
            with open(slow_link, "wb") as f:
                f.write(data[:160 * 1024])
            check_slow_link_progress(args.bin, slow_link, 160 * 1024)

            result = upgrade("127.0.0.1:1", os.path.join(folder, "missing"))
            check(result.returncode == 2, f"bad target is a usage error: {result.returncode}")
    finally:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(timeout=40)
        except subprocess.TimeoutExpired:
            check(False, f"devsim did not stop: {log.snapshot()[-8:]}")
            process.kill()

    return outcome("upgrade CLI test")


if __name__ == "__main__":
    sys.exit(main())
