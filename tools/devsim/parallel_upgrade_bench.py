#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Parallel upgrade benchmark on loopback: devsim devices that each take the package at a set
rate, upgraded one after the other (--parallel 1) and then N at a time, in one run.

Prints both times, the rate each device was held to (the package over the time of one upload
one after the other, against devsim's upgrade_rate) and the ratio of the two times against its
target."""
import argparse
import os
import random
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "netns"))
from netns import Lines  # noqa: E402

RATIO_TARGET = 6.0


def start_devsim(devsim, count, rate_kib):
    argv = [devsim, "--bind", "127.0.0.1", "--port", "0", "--http-bind", "127.0.0.1"]
    for _ in range(count):
        argv += ["--device", f"ip=127.0.0.1,http=0,upgrade_rate={rate_kib}"]
    process = subprocess.Popen(argv, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                               text=True)
    lines = Lines(process)
    if lines.wait_for(lambda l: l.startswith("ready")) is None:
        process.kill()
        sys.exit(f"devsim did not start: {lines.snapshot()}")
    ports = [int(l.split("http=")[1].split()[0]) for l in lines.snapshot()
             if l.startswith("listening http=")]
    return process, ports


def timed_upgrade(cli, package, targets, parallel):
    started = time.monotonic()
    result = subprocess.run([cli, "upgrade", "--package", package, "--parallel", str(parallel),
                             *targets], capture_output=True, text=True, timeout=3600)
    seconds = time.monotonic() - started
    if result.returncode != 0:
        sys.exit(f"--parallel {parallel} failed (rc={result.returncode}): {result.stdout}")
    return seconds


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--bin", required=True, help="folder of vorlisk-cli and vorlisk-devsim")
    parser.add_argument("--devices", type=int, default=20)
    parser.add_argument("--rate-kib", type=int, default=2048, help="each device's KiB/s")
    parser.add_argument("--package-kib", type=int, default=4096,
                        help="package size (a smaller one shortens the run)")
    parser.add_argument("--parallel", type=int, default=8)
    args = parser.parse_args()
    cli = os.path.join(args.bin, "vorlisk-cli")
    process, ports = start_devsim(os.path.join(args.bin, "vorlisk-devsim"), args.devices,
                                  args.rate_kib)
    try:
        with tempfile.TemporaryDirectory() as folder:
            package = os.path.join(folder, "bench.package")
            with open(package, "wb") as f:
                f.write(random.Random(3).randbytes(args.package_kib * 1024))
            targets = [f"127.0.0.1:{port}" for port in ports]
            serial = timed_upgrade(cli, package, targets, 1)
            parallel = timed_upgrade(cli, package, targets, args.parallel)
    finally:
        process.send_signal(signal.SIGTERM)
        process.wait(timeout=40)
    held = args.package_kib * args.devices / serial
    ratio = serial / parallel
    print(f"parallel_upgrade devices={args.devices} package_kib={args.package_kib} "
          f"rate_kib_per_s={args.rate_kib}")
    print(f"  --parallel 1: {serial:.2f} s (each device held to {held:.0f} KiB/s, "
          f"devsim's rate {args.rate_kib})")
    print(f"  --parallel {args.parallel}: {parallel:.2f} s")
    print(f"  ratio {ratio:.2f} (target: at least {RATIO_TARGET:.0f}) "
          f"{'ok' if ratio >= RATIO_TARGET else 'MISSED'}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
