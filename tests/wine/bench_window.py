#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""`make bench`: the Qt window's bench (vorlisk-window-bench), then the Windows window's figures with 10,000 devices (vorlisk-winapp-bench.exe
under Wine and Xvfb, in a namespace of its own with its own wineserver) beside the Qt window's
(vorlisk-window-bench) of the same run, with their ratio; the Windows figures' target is at
most twice the Qt ones. Leaves a screenshot of the 10,000 rows in --artifacts. Then vorlisk.exe
searches 1000 devsim devices on two segments, a few times: how many it lists of them."""
import argparse
import os
import re
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "netns"))
from netns import SKIP_CODE, Lines, Topology, require_root, start_xvfb  # noqa: E402
from bench_network import SEGMENTS, network  # noqa: E402
from wine import WineSession, windows_build_or_skip  # noqa: E402
from window_driver import WindowDriver, bmp_to_png  # noqa: E402

# Qt bench line → the Windows bench line measuring the same thing.
IDC_SEARCH = 1001
FIGURES = [
    ("longest event-loop stall while listing", "longest message-loop stall while listing"),
    ("sort by IP address", "sort by IP address"),
    ("sort by Device Name", "sort by Device Name"),
    ("one filter keystroke", "one filter keystroke"),
    ("(a repaint of the list alone, no change)", "(a repaint of the list alone, no change)"),
    ("resident memory, one window listing", "peak working set, one window at a time"),
]


SEARCH_DEVICES = 1000
SEARCH_RUNS = 3
LISTED = re.compile(r"window lists (\d+) devices")


def figures(text):
    """The figures of a bench's first block (the Qt bench prints 10,000 rows, then 65,536)."""
    found = {}
    for line in text.splitlines():
        match = re.match(r"\s+(.+?)\s{2,}(-?[\d.]+) (\S+)", line)
        if match:
            found.setdefault(match.group(1).strip(), (float(match.group(2)), match.group(3)))
    return found


def listed_count(lines, start):
    """The last "window lists N devices" count traced after line `start`, 0 for none."""
    counts = [int(m.group(1)) for l in lines.snapshot()[start:] if (m := LISTED.search(l))]
    return counts[-1] if counts else 0


def search_devsim_devices(args, exe, driver_exe):
    """vorlisk.exe's Search against SEARCH_DEVICES devsim devices on two segments; True when
    every search listed every device."""
    print(f"winapp end-to-end search (Wine): {SEARCH_DEVICES} devsim devices on "
          f"{len(SEGMENTS)} segments, {SEARCH_RUNS} searches")
    complete = True
    with network(SEARCH_DEVICES, args.bin) as net:
        tool = net.tool
        display = start_xvfb(tool, "1400x1000x24")
        with WineSession(tool, os.path.join(args.windows_build, "wine", "search"),
                         display=display) as wine:
            window = wine.popen([exe], extra_env={"VORLISK_TRACE": "1"})
            trace = Lines(window)
            if trace.wait_for(lambda l: "window shown" in l, timeout=60) is None:
                print("  FAIL: the window did not show:", trace.snapshot()[-5:])
                return False
            driver = WindowDriver(wine, driver_exe)
            for run in range(SEARCH_RUNS):
                mark = len(trace.snapshot())
                pressed = time.monotonic()
                driver.press(IDC_SEARCH)
                done = trace.wait_for(lambda l: f"window lists {SEARCH_DEVICES} devices" in l,
                                      timeout=30, start=mark)
                found = listed_count(trace, mark)
                complete &= found == SEARCH_DEVICES
                after = f"after {(time.monotonic() - pressed) * 1000:.0f} ms" if done else \
                    "within 30 s"
                print(f"  search {run + 1}: found {found} of {SEARCH_DEVICES} ({after}, "
                      f"the test's clock)")
            driver.ask("post 16 0 0")  # WM_CLOSE
            window.wait(timeout=60)
            driver.close()
    return complete


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True, help="the Linux build's programs")
    parser.add_argument("--windows-build", required=True)
    parser.add_argument("--artifacts", required=True)
    args = parser.parse_args()
    qt_bench = os.path.join(args.bin, "vorlisk-window-bench")
    qt = subprocess.run([qt_bench], capture_output=True, text=True, timeout=600)
    print(qt.stdout, end="")
    # Without root, Wine or the Windows build, the Qt figures alone (a skip line says why).
    require_root("Windows window bench")
    bench, exe, driver_exe = windows_build_or_skip(
        args.windows_build,
        ["bin/vorlisk-winapp-bench.exe", "bin/vorlisk.exe", "tests/window-driver.exe"])
    os.makedirs(args.artifacts, exist_ok=True)
    with Topology("wbench") as t:
        host = t.host("bench")
        display = start_xvfb(host, "1400x1000x24")
        with WineSession(host, os.path.join(args.windows_build, "wine", "bench"),
                         display=display) as wine:
            running = wine.popen([bench, "--hold"], stdin=subprocess.PIPE)
            out = Lines(running)
            if out.wait_for(lambda l: l.strip() == "holding", timeout=600) is None:
                print("FAIL: the Windows bench did not list its devices:", out.snapshot()[-5:])
                return 1
            driver = WindowDriver(wine, driver_exe)
            bmp = os.path.abspath(os.path.join(args.artifacts, "winapp-10000-rows.bmp"))
            driver.ask("screenshot Z:" + bmp.replace("/", "\\"))
            bmp_to_png(bmp, bmp[:-4] + ".png")
            os.remove(bmp)
            driver.close()
            running.stdin.close()
            running.wait(timeout=120)
            windows = "\n".join(out.snapshot())
    print(windows.replace("holding\n", ""))
    qt_figures, win_figures = figures(qt.stdout), figures(windows)
    print("Windows window beside the Qt window (same run; target: Windows at most 2x Qt):")
    for qt_name, win_name in FIGURES:
        if qt_name not in qt_figures or win_name not in win_figures:
            print(f"  {win_name}: missing from a bench's output")
            continue
        (a, unit), (b, _) = qt_figures[qt_name], win_figures[win_name]
        ratio = b / a if a > 0 else float("inf")
        print(f"  {win_name:<42} Qt {a:7.1f} {unit:<3}  Windows {b:7.1f} {unit:<3}  "
              f"{ratio:4.1f}x {'met' if ratio <= 2 else 'MISSED'}")
    searched = search_devsim_devices(args, exe, driver_exe)
    return 0 if running.returncode == 0 and qt.returncode == 0 and searched else 1


if __name__ == "__main__":
    try:
        code = main()
    except SystemExit as skipped:  # require_root and windows_build_or_skip end with a skip
        code = skipped.code
    sys.exit(0 if code == SKIP_CODE else code)
