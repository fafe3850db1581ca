#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Discovery benchmark.

1. One search against 1000 simulated devices (--devices) on two segments: devices found /
   present and the time from the search to the last device listed, as a ratio to the time the
   last answer to the first round of requests left devsim; once with the receive buffer the tool asks for, once with each socket's buffer capped
   at 212992 bytes (stock Debian's net.core.rmem_max); then the window.
2. The cost of listing at 10,000 and 50,000 devices: the CLI's listing time and CPU time as
   ratios to a minimal receiver's (the same sockets, requests and batch receive, counting
   distinct addresses).
3. vorlisk-cli.exe under Wine at 1,000 and 10,000 devices: its listing time as a ratio to the
   Linux CLI's in the same network (skipped with one line without Wine or the Windows build).
4. Searches under a flood (100,000 distinct valid replies at 50,000 a second plus 100 simulated
   devices): how long the CLI ran past its --wait-ms (JSON and table output, and under Wine),
   its peak memory and the real devices found, against their targets.
5. Searches under 20 % loss with the repeated requests and with --rounds 1, and --until-idle
   beside plain searches (search_bench.py).
"""
import argparse
import os
import re
import shutil
import statistics
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "wine"))
import flood  # noqa: E402
import search_bench  # noqa: E402
from bench_network import first_round_last_sent, network  # noqa: E402
from netns import Lines, require_root  # noqa: E402

STOCK_BUFFER = 212992
SEARCH_WAIT_MS = 3000
FLOOD_WAIT_MS = 2000
PAST_DEADLINE_TARGET_MS = 200
WINE_PAST_DEADLINE_TARGET_MS = 400
PEAK_TARGET_MIB = 100
CPU_RATIO_TARGET = 1.3
LISTING_RATIO_TARGET = 1.05
WINE_RATIO_TARGET = 3.0


def cli_search(program, receive_buffer=None):
    """`program`: the CLI's path, or the argv that starts it."""
    argv = ([program] if isinstance(program, str) else list(program)) + ["search", "--format", "csv", "--wait-ms", str(SEARCH_WAIT_MS), "--timing"]
    if receive_buffer is not None:
        argv += ["--receive-buffer", str(receive_buffer)]
    return argv


def requests_since(lines, start):
    """Times at which devsim logged search requests, from line index `start` on."""
    return [float(m.group(1)) for line in lines.snapshot()[start:]
            if (m := re.search(r"^request kind=search .* t=([0-9.]+)", line))]


def one_window_search(net, window):
    """Starts the window with a search; times from the first request devsim saw."""
    marks = [len(log.snapshot()) for log in net.logs]
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    present = net.present
    lines = Lines(net.tool.popen([window, "--search-on-start", "--row-timing"], env=env))
    lines.wait_for(lambda l: l == f"rows={present}" or l.startswith(f"rows={present} "),
                   timeout=15)
    lines.process.terminate()
    lines.process.wait(timeout=5)
    rows = [line for line in lines.snapshot() if line.startswith("rows=")]
    if not rows:
        sys.exit("the window listed no device")
    found, listed_at, stall = rows[-1].split()[:3]
    start = min(t for log, mark in zip(net.logs, marks) for t in requests_since(log, mark))
    sent = first_round_last_sent(net.logs, marks)
    return (int(found.split("=")[1]), float(listed_at.split("=")[1]) - start, sent - start,
            int(stall.split("=")[1]))


def median_line(values, unit=""):
    return (f"median {statistics.median(values):.3f}{unit} (min {min(values):.3f}, "
            f"max {max(values):.3f})")


def listing_figures(net, binaries, runs):
    """Section 1; True when every search found every device."""
    cli = os.path.join(binaries, "vorlisk-cli")
    present, all_complete = net.present, True
    print(f"discovery bench: {present} devices on 2 segments, {runs} runs per buffer size")
    for label, receive_buffer in (("default buffer", None),
                                  (f"buffer capped at {STOCK_BUFFER}", STOCK_BUFFER)):
        ratios, complete = [], 0
        print(f" {label}:")
        for run in range(runs):
            found, listed, sent, _ = net.search(cli_search(cli, receive_buffer))
            ratio = listed / sent if sent > 0 else float("nan")
            ratios.append(ratio)
            complete += found == present
            print(f"  run {run + 1}: found {found} / {present}, last device listed after "
                  f"{listed * 1000:.1f} ms, last reply sent after {sent * 1000:.1f} ms, "
                  f"ratio {ratio:.3f}")
        print(f"  complete runs {complete} / {runs}; ratio {median_line(ratios)}")
        all_complete &= complete == runs
    window = os.path.join(binaries, "vorlisk")
    if os.path.exists(window):
        print(" window (offscreen), time until the last row shows; the longest the event "
              "loop was held up (responsiveness):")
        ratios = []
        for run in range(runs):
            found, listed, sent, stall = one_window_search(net, window)
            ratios.append(listed / sent)
            all_complete &= found == present
            print(f"  run {run + 1}: {found} / {present} rows, last row after "
                  f"{listed * 1000:.1f} ms, last reply sent after {sent * 1000:.1f} ms, "
                  f"ratio {listed / sent:.3f}, longest event-loop stall {stall} ms")
        print(f"  ratio {median_line(ratios)}")
    return all_complete


def receiver_cost_figures(net, binaries, runs):
    """Section 2: the CLI against the minimal receiver, turn about in one network."""
    cli = os.path.join(binaries, "vorlisk-cli")
    minimal = [os.path.join(binaries, "vorlisk-minimal-receiver"), "--wait-ms",
               str(SEARCH_WAIT_MS)]
    print(f"listing cost at {net.present} devices: vorlisk-cli --rounds 1 against the minimal "
          f"receiver (one round of requests too), {runs} runs")
    cpu_ratios, time_ratios, complete = [], [], True
    for run in range(runs):
        m_found, m_listed, _, m_cpu = net.search(minimal)
        v_found, v_listed, _, v_cpu = net.search(cli_search(cli) + ["--rounds", "1"])
        complete &= v_found == net.present
        cpu_ratios.append(v_cpu / m_cpu if m_cpu > 0 else float("nan"))
        time_ratios.append(v_listed / m_listed if m_listed > 0 else float("nan"))
        print(f"  run {run + 1}: minimal {m_found} found, listed after {m_listed * 1000:.1f} ms, "
              f"cpu {m_cpu:.2f} s; vorlisk {v_found} found, listed after "
              f"{v_listed * 1000:.1f} ms, cpu {v_cpu:.2f} s; ratios cpu {cpu_ratios[-1]:.2f}, "
              f"listing {time_ratios[-1]:.3f}")
    print(f"  cpu ratio {median_line(cpu_ratios)} (target <= {CPU_RATIO_TARGET}); listing ratio "
          f"{median_line(time_ratios)} (target <= {LISTING_RATIO_TARGET})")
    return complete


def wine_cli(windows_build):
    """The Windows CLI and a launcher for it, or None with one line saying why not."""
    program = os.path.join(windows_build, "bin", "vorlisk-cli.exe")
    if shutil.which("wine") is None or not os.path.isfile(program):
        print(f"  SKIP: Wine or {program} is missing (`make windows` builds it)")
        return None
    import wine  # noqa: E402 (beside the netns modules only when Wine is there)
    return program, wine.launcher(os.path.join(windows_build, "wine", "bench"))


def wine_listing_figures(net, binaries, windows, runs):
    """Section 3: the Windows CLI under Wine against the Linux CLI, turn about."""
    print(f"vorlisk-cli.exe under Wine at {net.present} devices against the Linux CLI, "
          f"{runs} runs")
    if windows is None:
        return
    program, launch = windows
    ratios = []
    with launch(net.tool, program) as (prefix, env):
        for run in range(runs):
            if run > 0:  # the Linux search took longer than the Wine server stays idle
                net.search(prefix + ["--version"], env, timed=False)
            w_found, w_listed, _, _ = net.search(cli_search(prefix), env)
            l_found, l_listed, _, _ = net.search(cli_search(os.path.join(binaries, "vorlisk-cli")))
            ratios.append(w_listed / l_listed if l_listed > 0 else float("nan"))
            print(f"  run {run + 1}: Linux {l_found} found, listed after {l_listed * 1000:.1f} ms;"
                  f" Wine {w_found} found, listed after {w_listed * 1000:.1f} ms; ratio "
                  f"{ratios[-1]:.2f}")
    print(f"  ratio {median_line(ratios)} (target <= {WINE_RATIO_TARGET})")


def flood_figures(binaries, windows, runs):
    """Section 4; True when every real device was found in every run."""
    print(f"flood bench: {flood.FLOOD_COUNT} distinct replies at {flood.FLOOD_RATE}/s plus "
          f"{flood.REAL_DEVICES} devices, search --wait-ms {FLOOD_WAIT_MS}, {runs} runs each")
    kinds = [("JSON output", "json", {}), ("table output", "table", {})]
    if windows is not None:
        kinds.append(("under Wine, JSON output", "json",
                      {"cli": windows[0], "launcher": windows[1]}))
    complete = True
    for label, fmt, how in kinds:
        target = WINE_PAST_DEADLINE_TARGET_MS if how else PAST_DEADLINE_TARGET_MS
        past, peaks = [], []
        print(f" {label}:")
        for run in range(runs):
            figures = flood.run(binaries, FLOOD_WAIT_MS, fmt, **how)
            past.append(figures["past_deadline_ms"])
            peaks.append(figures["peak_mib"])
            complete &= figures["real_found"] == flood.REAL_DEVICES
            not_read = figures["not_read"]
            print(f"  run {run + 1}: {figures['past_deadline_ms']:.0f} ms past the deadline, peak "
                  f"{figures['peak_mib']:.1f} MiB, real devices {figures['real_found']} / "
                  f"{flood.REAL_DEVICES}, {figures['rows']} rows, {figures['left_out']} left out, "
                  + ("no replies-not-read line" if not_read is None
                     else f"{not_read} replies not read"))
        print(f"  time past the deadline: max {max(past):.0f} ms, median "
              f"{statistics.median(past):.0f} ms (target <= {target} ms)")
        if not how:
            print(f"  peak memory: max {max(peaks):.1f} MiB (target <= {PEAK_TARGET_MIB} MB)")
    if windows is None:
        print(" under Wine: skipped")
    return complete


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build")
    parser.add_argument("--windows-build", default="build-windows")
    parser.add_argument("--devices", type=int, default=1000)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--cost-runs", type=int, default=3)
    parser.add_argument("--flood-runs", type=int, default=3)
    parser.add_argument("--loss-searches", type=int, default=10,
                        help="searches per mode under 20 %% loss (0: none)")
    parser.add_argument("--idle-runs", type=int, default=5,
                        help="--until-idle searches beside plain ones (0: none)")
    parser.add_argument("--sections", default="12345",
                        help="which numbered sections to run (default all)")
    args = parser.parse_args()
    require_root("discovery benchmark")
    binaries = os.path.join(args.build, "bin")
    windows = wine_cli(args.windows_build) if set("34") & set(args.sections) else None
    all_complete = True
    if "1" in args.sections or "3" in args.sections:
        with network(args.devices, binaries) as net:
            if "1" in args.sections:
                all_complete &= listing_figures(net, binaries, args.runs)
            if "3" in args.sections:
                wine_listing_figures(net, binaries, windows, args.cost_runs)
    for devices in (10000, 50000):
        if "2" not in args.sections and not (devices == 10000 and "3" in args.sections):
            continue
        with network(devices, binaries) as net:
            if "2" in args.sections:
                all_complete &= receiver_cost_figures(net, binaries, args.cost_runs)
            if devices == 10000 and "3" in args.sections:
                wine_listing_figures(net, binaries, windows, args.cost_runs)
    if "4" in args.sections and args.flood_runs > 0:
        all_complete &= flood_figures(binaries, windows, args.flood_runs)
    if "5" in args.sections and args.loss_searches > 0:
        all_complete &= search_bench.loss_figures(binaries, args.loss_searches)
    if "5" in args.sections and args.idle_runs > 0:
        all_complete &= search_bench.idle_figures(binaries, args.idle_runs)
    return 0 if all_complete else 1


if __name__ == "__main__":
    sys.exit(main())
