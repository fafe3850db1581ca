# SPDX-License-Identifier: MIT
"""Benchmarks of a search's rounds and end, for bench_discovery.py: how many devices a search
finds when 20 % of the datagrams are lost, with the repeated requests and with --rounds 1; and
when a search with --until-idle 300 ends, beside a plain search."""
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from netns import Topology, start_ready  # noqa: E402

LOSS_PERCENT = 20
LOSS_DEVICES = 200
LOSS_TARGET_PERCENT = 99.9
IDLE_DEVICES = 10
IDLE_MS = 300
IDLE_TARGET_RATIO = 1.2
TIMING = re.compile(r"search_start=([0-9.]+) last_device=([0-9.]+) devices=(\d+)")

# Every datagram in or out of the device host is dropped at this rate (inet rules: a kernel
# may lack bridge filtering).
LOSS_RULES = f"""
table inet vorlisk_loss {{
    chain in {{ type filter hook input priority 0; numgen random mod 100 < {LOSS_PERCENT} drop; }}
    chain out {{ type filter hook output priority 0; numgen random mod 100 < {LOSS_PERCENT} drop; }}
}}
"""


def write_devices(directory, name, count, subnet):
    path = os.path.join(directory, f"{name}.txt")
    with open(path, "w") as out:
        for i in range(count):
            out.write(f"type=IPCAMERA,name={name}{i},ip={subnet}.{i // 250}.{i % 250 + 1},"
                      f"mac=02:00:{len(name):02x}:00:{i // 256:02x}:{i % 256:02x}\n")
    return path


def timed_search(tool, cli, *options):
    """(devices found, seconds from the search's start to the last device and to its exit)."""
    result = tool.run([cli, "search", "--format", "csv", "--timing", *options], timeout=120)
    ended = time.time()
    timing = TIMING.search(result.stderr)
    if result.returncode != 0 or not timing:
        sys.exit(f"search {options} failed: {result.returncode} {result.stderr}")
    start, last = float(timing.group(1)), float(timing.group(2))
    return int(timing.group(3)), (last - start if last else float("nan")), ended - start


def loss_figures(binaries, searches):
    """Prints the found share under loss for both modes; True when the repeated search meets
    its target (or nftables is refused here)."""
    cli, devsim = os.path.join(binaries, "vorlisk-cli"), os.path.join(binaries, "vorlisk-devsim")
    with tempfile.TemporaryDirectory() as directory, Topology("loss") as t:
        tool, devices = t.lan(tool=["10.83.0.1/16"], dev=["10.83.0.2/16"])
        start_ready(devices, [devsim, "--no-http", "--devices",
                              write_devices(directory, "Lossy", LOSS_DEVICES, "10.83.1")],
                    "devsim", timeout=20)
        try:
            rules = subprocess.run(devices.command(["nft", "-f", "-"]), input=LOSS_RULES,
                                   capture_output=True, text=True, timeout=30)
            refusal = rules.stderr.strip() if rules.returncode != 0 else None
        except FileNotFoundError as error:
            refusal = str(error)
        if refusal is not None:
            print(f"loss bench: skipped, nftables refused the drop rules: {refusal}")
            return True
        print(f"loss bench: {LOSS_DEVICES} devices, {LOSS_PERCENT} % of the datagrams dropped "
              f"both ways, {searches} searches per mode (target >= {LOSS_TARGET_PERCENT} % "
              f"found with the repeated requests)")
        met = True
        for label, options in (("requests twice (default)", []), ("--rounds 1", ["--rounds", "1"])):
            found = [timed_search(tool, cli, "--wait-ms", "2000", *options)[0]
                     for _ in range(searches)]
            share = 100 * sum(found) / (LOSS_DEVICES * searches)
            print(f"  {label}: {share:.2f} % found, per search min {min(found)} max "
                  f"{max(found)} of {LOSS_DEVICES}")
            if not options:
                met = share >= LOSS_TARGET_PERCENT
        return met


def idle_figures(binaries, runs):
    """Prints when --until-idle ends against its target, beside a plain search; True when every
    run met it."""
    cli, devsim = os.path.join(binaries, "vorlisk-cli"), os.path.join(binaries, "vorlisk-devsim")
    with tempfile.TemporaryDirectory() as directory, Topology("idle") as t:
        tool = t.host("tool")
        for index in range(2):
            segment = t.segment(f"s{index}")
            t.link(tool, segment, f"10.84.{index}.1/24")
            host = t.host(f"dev{index}")
            t.link(host, segment, f"10.84.{index}.2/24")
            devices = write_devices(directory, f"Idle{index}", IDLE_DEVICES // 2, f"10.{85 + index}")
            start_ready(host, [devsim, "--no-http", "--devices", devices], "devsim", timeout=20)
        print(f"until-idle bench: {IDLE_DEVICES} devices on 2 segments, {runs} runs; "
              f"--until-idle {IDLE_MS} ends within {IDLE_TARGET_RATIO} x (time to the last "
              f"device + {IDLE_MS} ms)")
        met, ratios = True, []
        for run in range(runs):
            found, last, ended = timed_search(tool, cli, "--until-idle", str(IDLE_MS))
            plain_found, plain_last, plain_ended = timed_search(tool, cli)
            ratio = ended / (last + IDLE_MS / 1000)
            ratios.append(ratio)
            met &= found == IDLE_DEVICES and ratio <= IDLE_TARGET_RATIO
            print(f"  run {run + 1}: --until-idle {IDLE_MS}: {found} found, last device after "
                  f"{last * 1000:.1f} ms, ended after {ended * 1000:.1f} ms, ratio {ratio:.3f}; "
                  f"plain search: {plain_found} found, last device after "
                  f"{plain_last * 1000:.1f} ms, ended after {plain_ended * 1000:.1f} ms")
        print(f"  ratio median {statistics.median(ratios):.3f} (max {max(ratios):.3f})")
        return met
