#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Three devices answering at one IP address are one row marked as a conflict: JSON names the
other two MACs, and stderr has one warning line for that address."""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from netns import Topology, check, namespace_test_arguments, outcome, start_devsim  # noqa: E402

SHARED_IP = "10.81.0.5"
DEVICES = [
    f"type=IPCAMERA,name=First,ip={SHARED_IP},mac=02:00:00:00:00:01",
    f"type=NVR,name=Second,ip={SHARED_IP},mac=02:00:00:00:00:02",
    f"type=DVS,name=Third,ip={SHARED_IP},mac=02:00:00:00:00:03",
    "type=IPCAMERA,name=Alone,ip=10.81.0.6,mac=02:00:00:00:00:04",
]


def main():
    args = namespace_test_arguments("conflict test", description=__doc__)
    cli = os.path.join(args.bin, "vorlisk-cli")
    devsim = os.path.join(args.bin, "vorlisk-devsim")
    with Topology("conflict") as t:
        tool, devices = t.lan(tool=["10.81.0.1/24"], dev=["10.81.0.10/24"])
        start_devsim(devices, devsim, DEVICES)
        result = tool.run([cli, "search", "--format", "json", "--wait-ms", "1000"], timeout=30)

    check(result.returncode == 0, f"search exited {result.returncode}: {result.stderr}")
    by_ip = {device["ip"]: device for device in json.loads(result.stdout or "[]")}
    check(sorted(by_ip) == [SHARED_IP, "10.81.0.6"], f"listed {sorted(by_ip)}")
    shared, alone = by_ip.get(SHARED_IP, {}), by_ip.get("10.81.0.6", {})
    macs = [shared.get("mac")] + shared.get("other_macs", [])
    check(sorted(macs) == ["02:00:00:00:00:01", "02:00:00:00:00:02", "02:00:00:00:00:03"],
          f"the shared address shows MAC {shared.get('mac')} and others {macs[1:]}")
    check(shared.get("other_mac_count") == 2, f"other_mac_count {shared.get('other_mac_count')}")
    check(alone.get("other_macs") == [] and alone.get("other_mac_count") == 0,
          f"a lone device shows {alone.get('other_macs')} / {alone.get('other_mac_count')}")
    warnings = [line for line in result.stderr.splitlines() if "IP conflict" in line]
    check(len(warnings) == 1 and f"3 devices answer at {SHARED_IP}" in warnings[0],
          f"conflict lines on stderr: {warnings}")
    return outcome("conflict test")


if __name__ == "__main__":
    sys.exit(main())
