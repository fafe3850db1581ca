#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Discovery across two segments: a tool host with two interfaces, simulated devices on both,
one device in another subnet that answers by broadcast, junk that must be ignored, and an IP
change that a second search shows."""
import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from netns import (  # noqa: E402
    Lines, Topology, check, namespace_test_arguments, outcome, start_devsim)

TOOL_A, TOOL_B = "10.77.1.1", "10.77.2.1"
GROUP, BROADCAST = "224.111.111.1", "255.255.255.255"

SEGMENT_A_DEVICES = [
    "type=IPCAMERA,name=Lobby,ip=10.77.1.10,http=80,rtsp=554,mac=00:11:22:33:44:01,model=Vanishes",
    # answers every request twice; NVR-DVS counts as a DVS
    "type=NVR-DVS,name=Recorder,ip=10.77.1.11,http=8080,rtsp=555,mac=00:11:22:33:44:0a,"
    "channels=16,flag=1,ch166=4,answers=2",
    "type=ROUTER,name=Unknown,ip=10.77.1.12",
]
SEGMENT_B_DEVICES = [
    "type=DECODER,name=D%C3%A9codeur,ip=10.77.2.10,http=81,rtsp=1554,mac=AA:BB:CC:DD:EE:FF",
    "type=NVR,name=%1B[31mRed,ip=10.77.2.11,http=80,rtsp=554,mac=00:11:22:33:44:0b,channels=8",
]
OTHER_SUBNET_DEVICE = "type=IPCAMERA,name=Stray,ip=10.99.0.5,answer=broadcast,mac=00:11:22:33:44:0c"

# ip -> expected JSON object fields
EXPECTED = {
    "10.77.1.10": dict(model="IPCAMERA", name="Lobby", http_port=80, rtsp_port=554,
                       mac="00:11:22:33:44:01", channels=1, flag=0,
                       tag=554 << 8 | 3 << 4, interface=TOOL_A),
    "10.77.1.11": dict(model="NVR-DVS", name="Recorder", http_port=8080, rtsp_port=555,
                       mac="00:11:22:33:44:0A", channels=16, flag=1,
                       tag=555 << 8 | 1 << 4 | 4, interface=TOOL_A),
    "10.77.2.10": dict(model="DECODER", name="D\u00e9codeur", http_port=81,
                       rtsp_port=1554, mac="AA:BB:CC:DD:EE:FF", channels=1, flag=0,
                       tag=1554 << 8 | 4 << 4, interface=TOOL_B),
    "10.77.2.11": dict(model="NVR", name="\x1b[31mRed", http_port=80, rtsp_port=554,
                       mac="00:11:22:33:44:0B", channels=8, flag=0,
                       tag=554 << 8 | 5 << 4, interface=TOOL_B),
    "10.99.0.5": dict(model="IPCAMERA", name="Stray", interface=TOOL_A),
    "10.77.1.30": dict(name="junk", interface=TOOL_A),
}

def search(tool, cli, fmt="json"):
    result = tool.run([cli, "search", "--format", fmt, "--wait-ms", "1500",
                       "--device-encoding", "UTF-8"], timeout=30)
    check(result.returncode == 0, f"search exited {result.returncode}: {result.stderr}")
    return result


def requests(lines, kind):
    """(time, magic, destination, field) of each logged request of a kind."""
    found = []
    for line in lines.snapshot():
        if not line.startswith(f"request kind={kind} "):
            continue
        fields = dict(item.split("=", 1) for item in line.split()[1:] if "=" in item)
        found.append((float(fields.get("t", 0)), fields["magic"], fields["to"],
                      fields.get("field", fields.get("old"))))
    return found


def check_devices(devices):
    by_ip = {d["ip"]: d for d in devices}
    check(len(by_ip) == len(devices), f"duplicate rows: {[d['ip'] for d in devices]}")
    check(set(by_ip) == set(EXPECTED), f"listed {sorted(by_ip)}, expected {sorted(EXPECTED)}")
    for ip, expected in EXPECTED.items():
        device = by_ip.get(ip)
        if device is None:
            continue
        for key, value in expected.items():
            check(device[key] == value, f"{ip} {key}: {device[key]!r} != {value!r}")
    indexes = sorted(int(d["index"]) for d in devices)
    check(indexes == list(range(1, len(devices) + 1)), f"indexes {indexes}")


def check_search_order(log_a, log_b):
    """One round of requests per interface in turn, then the same round again (the wait of
    1500 ms leaves room for it)."""
    seen = sorted(requests(log_a, "search") + requests(log_b, "search"))
    one_round = [(magic, to, local) for local in (TOOL_A, TOOL_B)
                 for magic in ("A", "B") for to in (GROUP, BROADCAST)]
    check([s[1:] for s in seen] == one_round * 2, f"search requests arrived as {seen}")
    check(all(s[3] == TOOL_A for s in requests(log_a, "search")),
          "segment A saw a request sent from the other interface")


def main():
    args = namespace_test_arguments("discovery namespace test")
    cli, devsim = os.path.join(args.bin, "vorlisk-cli"), os.path.join(args.bin, "vorlisk-devsim")

    with Topology("disc") as t:
        seg_a, seg_b = t.segment("a"), t.segment("b")
        tool = t.host("tool")
        t.link(tool, seg_a, f"{TOOL_A}/24")
        t.link(tool, seg_b, f"{TOOL_B}/24")
        # Replies from another subnet have no route back; do not filter them.
        for key in ("all", "default", "eth0", "eth1"):
            tool.run(["sysctl", "-qw", f"net.ipv4.conf.{key}.rp_filter=0"], check=True)
        host_a, host_b = t.host("deva"), t.host("devb")
        stray, junk = t.host("stray"), t.host("junk")
        t.link(host_a, seg_a, "10.77.1.10/24")
        t.link(host_b, seg_b, "10.77.2.10/24")
        t.link(stray, seg_a, "10.99.0.5/24")
        t.link(junk, seg_a, "10.77.1.30/24")

        log_a = start_devsim(host_a, devsim, SEGMENT_A_DEVICES)
        log_b = start_devsim(host_b, devsim, SEGMENT_B_DEVICES)
        start_devsim(stray, devsim, [OTHER_SUBNET_DEVICE])
        junk_lines = Lines(junk.popen([os.path.join(os.path.dirname(__file__),
                                                    "junk_responder.py"), "10.77.1.30"]))
        if not junk_lines.wait_for(lambda l: l == "ready", timeout=10):
            sys.exit("junk responder did not start")

        result = search(tool, cli)
        check_devices(json.loads(result.stdout))
        # Two replies that hold no IP text per request the junk host saw.
        dropped = re.search(r"(\d+) replies dropped: they hold no IP address", result.stderr)
        check(dropped is not None and int(dropped.group(1)) % 2 == 0,
              f"no count of the replies without an IP text: {result.stderr!r}")
        check_search_order(log_a, log_b)
        check(junk_lines.wait_for(lambda l: l.startswith("answered"), timeout=1) is not None,
              "the junk responder saw no search")

        table = search(tool, cli, "table").stdout
        check("\x1b" not in table, "a control character reached the terminal raw")
        check("\\x1B[31mRed" in table, "the escaped device name is missing from the table")

        # An IP change: the device takes the new address and a new search shows it there.
        before = len(log_b.snapshot())
        change = tool.run([cli, "modify-ip", "--old", "10.77.2.11", "--new", "10.77.2.50",
                           "--yes"], timeout=30)
        check(change.returncode == 0, f"modify-ip exited {change.returncode}: {change.stderr}")
        applied = log_b.wait_for(lambda l: l.startswith("change old=10.77.2.11"), 5, before)
        check(applied == "change old=10.77.2.11 ip=10.77.2.50 mask=255.255.255.0 "
              "gateway=10.77.2.1 dns=10.77.2.1 dhcp=0", f"change logged as {applied!r}")
        # The change is logged on the first request; the last one may still be on its way.
        log_b.wait_for(lambda l: l.startswith("request kind=modify magic=B ") and
                       f" to={BROADCAST} " in l, 5, before)
        modifies = [m[1:3] for m in requests(log_b, "modify")]
        check(modifies == [("A", GROUP), ("A", BROADCAST), ("B", GROUP), ("B", BROADCAST)],
              f"modify requests arrived as {modifies}")
        ips = {d["ip"] for d in json.loads(search(tool, cli).stdout)}
        check("10.77.2.50" in ips and "10.77.2.11" not in ips, f"after the change: {sorted(ips)}")

    return outcome("discovery namespace test")


if __name__ == "__main__":
    sys.exit(main())
