#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Discovery benchmark: one search against 1000 simulated devices on two segments, then searches
under a flood.

Prints devices found / present and the time from the search to the last device listed, as a
ratio to the time the last reply left devsim; once with the receive buffer the tool asks for,
once with each socket's buffer capped at 212992 bytes (stock Debian's net.core.rmem_max).
Under the flood (100,000 distinct valid replies at 50,000 a second plus 100 simulated devices)
it prints how long the CLI ran past its --wait-ms, its peak memory and the real devices found,
against their targets.
"""
import argparse
import os
import re
import statistics
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import flood  # noqa: E402
import search_bench  # noqa: E402
from netns import Lines, Topology, require_root, start_ready  # noqa: E402

SEGMENTS = [("10.78.1.1", "10.78.1.10"), ("10.78.2.1", "10.78.2.10")]
TYPES = ["IPCAMERA", "DVS", "NVR", "DECODER"]


def write_devices(directory, segment, count):
    path = os.path.join(directory, f"segment{segment}.txt")
    with open(path, "w") as out:
        for i in range(count):
            n = segment * count + i
            out.write(f"type={TYPES[n % 4]},name=Bench{n},ip=10.{80 + segment}.{i // 250}."
                      f"{i % 250 + 1},mac=02:00:00:{segment:02x}:{i // 256:02x}:{i % 256:02x}\n")
    return path


# The search repeats its requests this long after the first round; answers to the repeat do
# not count for the listing time.
REPEAT_AFTER = 0.5


def first_round_last_sent(logs, marks):
    """When devsim sent its last answer to the first round of requests logged after `marks`."""
    answers = []  # (time the request arrived, time its last answer left)
    for log, mark in zip(logs, marks):
        arrived = None
        for line in log.snapshot()[mark:]:
            if m := re.search(r"^request kind=search .* t=([0-9.]+)", line):
                arrived = float(m.group(1))
            elif (m := re.search(r"^answered .* last_sent=([0-9.]+)", line)) and arrived:
                answers.append((arrived, float(m.group(1))))
    if not answers:
        sys.exit("devsim logged no answer")
    first = min(arrived for arrived, _ in answers)
    return max(sent for arrived, sent in answers if arrived < first + REPEAT_AFTER)


STOCK_BUFFER = 212992
FLOOD_WAIT_MS = 2000
PAST_DEADLINE_TARGET_MS = 200
PEAK_TARGET_MIB = 100


def one_search(tool, cli, logs, receive_buffer):
    argv = [cli, "search", "--format", "csv", "--wait-ms", "3000", "--timing"]
    if receive_buffer is not None:
        argv += ["--receive-buffer", str(receive_buffer)]
    marks = [len(log.snapshot()) for log in logs]
    result = tool.run(argv, timeout=60)
    timing = re.search(r"search_start=([0-9.]+) last_device=([0-9.]+) devices=(\d+)",
                       result.stderr)
    if result.returncode != 0 or not timing:
        sys.exit(f"search failed: {result.returncode} {result.stderr}")
    start, last_listed, found = float(timing.group(1)), float(timing.group(2)), int(timing.group(3))
    return found, last_listed - start, first_round_last_sent(logs, marks) - start


def requests_since(lines, start):
    """Times at which devsim logged search requests, from line index `start` on."""
    return [float(m.group(1)) for line in lines.snapshot()[start:]
            if (m := re.search(r"^request kind=search .* t=([0-9.]+)", line))]


def one_window_search(tool, window, logs, present):
    """Starts the window with a search; times from the first request devsim saw."""
    marks = [len(log.snapshot()) for log in logs]
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    lines = Lines(tool.popen([window, "--search-on-start", "--row-timing"], env=env))
    last = lines.wait_for(lambda l: l == f"rows={present}" or l.startswith(f"rows={present} "),
                          timeout=15)
    lines.process.terminate()
    lines.process.wait(timeout=5)
    rows = [line for line in lines.snapshot() if line.startswith("rows=")]
    if not rows:
        sys.exit("the window listed no device")
    found, listed_at, stall = rows[-1].split()[:3]
    starts = [t for log, mark in zip(logs, marks) for t in requests_since(log, mark)]
    start = min(starts)
    sent = first_round_last_sent(logs, marks)
    del last
    return (int(found.split("=")[1]), float(listed_at.split("=")[1]) - start, sent - start,
            int(stall.split("=")[1]))


def flood_figures(binaries, runs):
    """Prints one line per search under the flood and a summary; True when every real device
    was found in every run."""
    print(f"flood bench: {flood.FLOOD_COUNT} distinct replies at {flood.FLOOD_RATE}/s plus "
          f"{flood.REAL_DEVICES} devices, search --wait-ms {FLOOD_WAIT_MS}, {runs} runs")
    past, peaks, complete = [], [], True
    for run in range(runs):
        figures = flood.run(binaries, FLOOD_WAIT_MS)
        past.append(figures["past_deadline_ms"])
        peaks.append(figures["peak_mib"])
        complete &= figures["real_found"] == flood.REAL_DEVICES
        print(f"  run {run + 1}: {figures['past_deadline_ms']:.0f} ms past the deadline, peak "
              f"{figures['peak_mib']:.1f} MiB, real devices {figures['real_found']} / "
              f"{flood.REAL_DEVICES}, {figures['rows']} rows, {figures['left_out']} left out")
    print(f"  time past the deadline: max {max(past):.0f} ms, median "
          f"{statistics.median(past):.0f} ms (target <= {PAST_DEADLINE_TARGET_MS} ms)")
    print(f"  peak memory: max {max(peaks):.1f} MiB (target <= {PEAK_TARGET_MIB} MB)")
    return complete


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build", default="build")
    parser.add_argument("--devices", type=int, default=1000)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--flood-runs", type=int, default=3)
    parser.add_argument("--loss-searches", type=int, default=10,
                        help="searches per mode under 20 %% loss (0: none)")
    parser.add_argument("--idle-runs", type=int, default=5,
                        help="--until-idle searches beside plain ones (0: none)")
    args = parser.parse_args()
    require_root("discovery benchmark")
    binaries = os.path.join(args.build, "bin")
    cli, devsim = os.path.join(binaries, "vorlisk-cli"), os.path.join(binaries, "vorlisk-devsim")
    per_segment = args.devices // len(SEGMENTS)

    with tempfile.TemporaryDirectory() as directory, Topology("bench") as t:
        tool = t.host("tool")
        logs = []
        for index, (tool_address, device_address) in enumerate(SEGMENTS):
            segment = t.segment(f"s{index}")
            t.link(tool, segment, f"{tool_address}/24")
            host = t.host(f"dev{index}")
            t.link(host, segment, f"{device_address}/24")
            logs.append(start_ready(host, [devsim, "--no-http", "--devices",
                                           write_devices(directory, index, per_segment)],
                                    "devsim", timeout=20))
        present = per_segment * len(SEGMENTS)
        print(f"discovery bench: {present} devices on {len(SEGMENTS)} segments, "
              f"{args.runs} runs per buffer size")
        all_complete = True
        for label, receive_buffer in (("default buffer", None),
                                      (f"buffer capped at {STOCK_BUFFER}", STOCK_BUFFER)):
            ratios, complete = [], 0
            print(f" {label}:")
            for run in range(args.runs):
                found, listed, sent = one_search(tool, cli, logs, receive_buffer)
                ratio = listed / sent if sent > 0 else float("nan")
                ratios.append(ratio)
                complete += found == present
                print(f"  run {run + 1}: found {found} / {present}, last device listed after "
                      f"{listed * 1000:.1f} ms, last reply sent after {sent * 1000:.1f} ms, "
                      f"ratio {ratio:.3f}")
            print(f"  complete runs {complete} / {args.runs}; ratio median "
                  f"{statistics.median(ratios):.3f} (min {min(ratios):.3f}, max {max(ratios):.3f})")
            all_complete &= complete == args.runs
        window = os.path.join(binaries, "vorlisk")
        if os.path.exists(window):
            print(" window (offscreen), time until the last row shows; the longest the event "
                  "loop was held up (responsiveness):")
            ratios = []
            for run in range(args.runs):
                found, listed, sent, stall = one_window_search(tool, window, logs, present)
                ratios.append(listed / sent)
                all_complete &= found == present
                print(f"  run {run + 1}: {found} / {present} rows, last row after "
                      f"{listed * 1000:.1f} ms, last reply sent after {sent * 1000:.1f} ms, "
                      f"ratio {listed / sent:.3f}, longest event-loop stall {stall} ms")
            print(f"  ratio median {statistics.median(ratios):.3f} (min {min(ratios):.3f}, "
                  f"max {max(ratios):.3f})")
    if args.flood_runs > 0:
        all_complete &= flood_figures(binaries, args.flood_runs)
    if args.loss_searches > 0:
        all_complete &= search_bench.loss_figures(binaries, args.loss_searches)
    if args.idle_runs > 0:
        all_complete &= search_bench.idle_figures(binaries, args.idle_runs)
    return 0 if all_complete else 1


if __name__ == "__main__":
    sys.exit(main())
