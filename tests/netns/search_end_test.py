#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""When a search ends: --until-idle ends it once the devices have answered, long before a wait
of ten minutes; with no answer at all it runs to --wait-ms; --rounds 1 sends the requests once."""
import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from netns import (  # noqa: E402
    Topology, check, namespace_test_arguments, outcome, start_devsim)

DEVICES = [f"type=IPCAMERA,name=Cam{i},ip=10.81.1.{20 + i},mac=00:11:22:33:66:{i:02x}"
           for i in range(5)]
TIMING = re.compile(r"search_start=([0-9.]+) last_device=([0-9.]+) devices=(\d+) rounds=(\d+)")


def search(tool, cli, *options):
    """The search's timing figures and the time it exited (seconds since the epoch)."""
    result = tool.run([cli, "search", "--format", "csv", "--timing", *options], timeout=60)
    ended = time.time()
    check(result.returncode == 0, f"search {options} exited {result.returncode}: {result.stderr}")
    timing = TIMING.search(result.stderr)
    check(timing is not None, f"no timing line: {result.stderr!r}")
    return (timing.groups() if timing else ("0", "0", "0", "0")), ended


def main():
    args = namespace_test_arguments("search end namespace test")
    cli, devsim = os.path.join(args.bin, "vorlisk-cli"), os.path.join(args.bin, "vorlisk-devsim")

    with Topology("srchend") as t:
        tool, devices = t.lan(tool=["10.81.1.1/24"], devices=["10.81.1.2/24"])

        # Nothing answers yet: the idle time never starts, the wait runs out.
        (start, _, found, _), ended = search(tool, cli, "--until-idle", "10", "--wait-ms", "1500")
        check(found == "0", f"found {found} devices on an empty segment")
        check(ended - float(start) >= 1.5, f"with no answer the search ended after "
              f"{ended - float(start):.3f} s, before its 1500 ms wait")

        log = start_devsim(devices, devsim, DEVICES)
        # Ten minutes of wait: only the idle end lets the search finish within the time-out.
        (_, _, found, _), _ = search(tool, cli, "--until-idle", "300", "--wait-ms", "600000")
        check(found == str(len(DEVICES)), f"--until-idle listed {found} of {len(DEVICES)}")

        mark = len(log.snapshot())
        (_, _, found, rounds), _ = search(tool, cli, "--rounds", "1", "--wait-ms", "1500")
        check(found == str(len(DEVICES)) and rounds == "1", f"--rounds 1: {found} found, "
              f"{rounds} rounds")
        # The last request of the round has reached devsim once its line is there.
        log.wait_for(lambda l: l.startswith("request kind=search magic=B ") and
                     " to=255.255.255.255 " in l, 10, mark)
        requests = [line for line in log.snapshot()[mark:]
                    if line.startswith("request kind=search")]
        check(len(requests) == 4, f"--rounds 1 sent {len(requests)} requests: {requests}")

    return outcome("search end namespace test")


if __name__ == "__main__":
    sys.exit(main())
