#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""search --follow against devsim: a device that appears while the follow runs, changes its
address by an IP change and goes away when its devsim stops, beside one that stays; then
Ctrl-C ends the follow with exit 0."""
import json
import os
import signal
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from netns import (  # noqa: E402
    Lines, Topology, check, namespace_test_arguments, outcome, start_devsim)

TOOL = "10.79.1.1"
STEADY = "type=NVR,name=Steady,ip=10.79.1.10,mac=00:11:22:33:55:01"
MOVING = "type=IPCAMERA,name=Moving,ip=10.79.1.20,http=8080,mac=00:11:22:33:55:02"
MOVING_MAC = "00:11:22:33:55:02"
NEW_IP = "10.79.1.21"
# The events of one kind and one MAC are waited for this long: many searches' worth.
EVENT_TIMEOUT = 30


def event_of(line, kind, mac):
    try:
        event = json.loads(line)
    except ValueError:
        return None
    return event if event.get("event") == kind and event.get("mac") == mac else None


def wait_event(follow, kind, mac):
    line = follow.wait_for(lambda l: event_of(l, kind, mac) is not None, EVENT_TIMEOUT)
    check(line is not None, f"no {kind} event for {mac}: {follow.snapshot()}")
    return event_of(line, kind, mac) if line else {}


def main():
    args = namespace_test_arguments("follow namespace test")
    cli, devsim = os.path.join(args.bin, "vorlisk-cli"), os.path.join(args.bin, "vorlisk-devsim")

    with Topology("follow") as t:
        tool, steady_host, moving_host = t.lan(tool=[f"{TOOL}/24"], steady=["10.79.1.2/24"],
                                               moving=["10.79.1.3/24"])
        start_devsim(steady_host, devsim, [STEADY])
        # Each search waits long enough that a loaded machine never misses the steady device
        # three times in a row; the next one starts at once.
        follow = Lines(tool.popen([cli, "search", "--follow", "--interval-ms", "300",
                                   "--wait-ms", "1000"]))
        wait_event(follow, "new", "00:11:22:33:55:01")

        moving = start_devsim(moving_host, devsim, [MOVING])
        appeared = wait_event(follow, "new", MOVING_MAC)
        check(appeared.get("ip") == "10.79.1.20" and appeared.get("name") == "Moving" and
              appeared.get("http_port") == 8080 and "tag" in appeared and
              "other_macs" in appeared, f"the new device's line: {appeared}")

        change = tool.run([cli, "modify-ip", "--old", "10.79.1.20", "--new", NEW_IP, "--yes"],
                          timeout=30)
        check(change.returncode == 0, f"modify-ip exited {change.returncode}: {change.stderr}")
        check(moving.wait_for(lambda l: l.startswith("change old=10.79.1.20"), 10) is not None,
              "devsim did not take the new address")
        changed = wait_event(follow, "changed", MOVING_MAC)
        check(changed.get("previous_ip") == "10.79.1.20" and changed.get("ip") == NEW_IP and
              changed.get("name") == "Moving", f"the changed line: {changed}")

        moving.process.terminate()
        moving.process.wait(timeout=10)
        gone = wait_event(follow, "gone", MOVING_MAC)
        check(gone.get("ip") == NEW_IP and gone.get("name") == "Moving",
              f"the gone line: {gone}")

        follow.process.send_signal(signal.SIGINT)
        code = follow.process.wait(timeout=10)
        check(code == 0, f"the follow ended with {code} after Ctrl-C")
        events = [(e["event"], e["mac"]) for e in map(json.loads, follow.snapshot())]
        check(events == [("new", "00:11:22:33:55:01"), ("new", MOVING_MAC),
                         ("changed", MOVING_MAC), ("gone", MOVING_MAC)],
              f"the follow printed {events}")
        stderr = follow.process.stderr.read()
        check(stderr == "", f"stderr: {stderr!r}")

    return outcome("follow namespace test")


if __name__ == "__main__":
    sys.exit(main())
