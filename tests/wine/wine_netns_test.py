#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""vorlisk-cli.exe under Wine against the Linux vorlisk-devsim: a search across two segments
(with a device in another subnet), inventory, an IP change, an assignment by MAC, firmware,
p2p get, open-web, upgrade and Ctrl-C during one, and ping of a present and an absent address.
The Wine prefix and its wineserver live in the tool host's namespace, and the program must see
only that namespace's addresses before anything is sent."""
import argparse
import json
import os
import random
import signal
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "netns"))
from netns import Lines, Topology, check, outcome, require_root  # noqa: E402
from wine import WineSession, windows_build_or_skip  # noqa: E402

TOOL_A, TOOL_B = "10.76.1.1", "10.76.2.1"
DEVICE_A, DEVICE_B, STRAY, ABSENT = "10.76.1.10", "10.76.2.10", "10.98.0.5", "10.76.1.99"
GATEWAY = "10.76.1.254"
DEVICES = {
    DEVICE_A: ("type=IPCAMERA,name=Lobby,ip=10.76.1.10,http=80,mac=00:11:22:33:44:01", TOOL_A),
    DEVICE_B: ("type=DECODER,name=D%C3%A9codeur,ip=10.76.2.10,http=81,mac=AA:BB:CC:DD:EE:FF",
               TOOL_B),
    STRAY: ("type=IPCAMERA,name=Stray,ip=10.98.0.5,answer=broadcast", TOOL_A),
}
NAMES = {DEVICE_A: "Lobby", DEVICE_B: "D\u00e9codeur", STRAY: "Stray"}
FIRMWARE = "V2.4.1 build 20261201"
UPGRADED = "The upgrade file upload successful, equipment upgrading ... ..."
NETWORK_FAILED = "Network anomaly,the upgrade file transfer failed \uff01"
SLOW_PORT = 8090
TAKEN = "Warnning!! This IP address is  existed!"
AVAILABLE = "This IP address is available!"


def start_devsim(host, devsim, argv):
    lines = Lines(host.popen([devsim] + argv))
    if not lines.wait_for(lambda l: l.startswith("ready"), timeout=10):
        sys.exit(f"devsim did not start in {host.name}: {lines.snapshot()}")
    return lines


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


def check_sees_only_namespace(wine, print_addresses):
    printed = wine.run([print_addresses]).stdout.split("\n")
    seen = [line for line in printed if "/" in line]
    gateways = [line for line in printed if line.startswith("gateway ")]
    if not gateways:
        print("SKIP: the default gateway per interface: Wine's adapter list names none")
    else:
        check(gateways == [f"gateway {GATEWAY} on the interface of {TOOL_A}"],
              f"under Wine the gateways are {gateways}")
    return check(seen == [f"{TOOL_A}/24", f"{TOOL_B}/24"],
                 f"under Wine the program sees {seen}, not only the namespace's addresses")


def check_search(wine, cli):
    result = wine.run([cli, "search", "--format", "json", "--wait-ms", "1500",
                       "--device-encoding", "UTF-8"])
    check(result.returncode == 0, f"search exited {result.returncode}: {result.stderr}")
    try:
        devices = {d["ip"]: d for d in json.loads(result.stdout)}
    except ValueError:
        check(False, f"search printed no JSON: {result.stdout!r}")
        return
    check(set(devices) == set(DEVICES), f"search found {sorted(devices)}")
    for ip, (_, interface) in DEVICES.items():
        if ip in devices:
            check(devices[ip]["interface"] == interface and devices[ip]["name"] == NAMES[ip]
                  and devices[ip]["on_interface_subnet"] is (ip != STRAY),
                  f"{ip}: {devices[ip]}")


def check_inventory(wine, cli):
    """Only the first device serves its web interface: the others give no version, exit 1."""
    result = wine.run([cli, "inventory", "--format", "json", "--parallel", "3",
                       "--timeout-ms", "1000", "--wait-ms", "1500"])
    check(result.returncode == 1, f"inventory: rc={result.returncode} err={result.stderr!r}")
    try:
        devices = {d["ip"]: d for d in json.loads(result.stdout)}
    except ValueError:
        check(False, f"inventory printed no JSON: {result.stdout!r}")
        return
    check(set(devices) == set(DEVICES), f"inventory found {sorted(devices)}")
    for ip, device in devices.items():
        answered = (device["firmware"], device["firmware_outcome"]) == (FIRMWARE, "ok")
        check(answered == (ip == DEVICE_A), f"inventory {ip}: {device}")


def check_ip_change(wine, cli, log_b):
    seen = len(log_b.snapshot())
    result = wine.run([cli, "modify-ip", "--old", DEVICE_B, "--new", "10.76.2.50", "--yes"])
    check(result.returncode == 0, f"modify-ip: rc={result.returncode} err={result.stderr!r}")
    applied = log_b.wait_for(lambda l: l.startswith(f"change old={DEVICE_B} "), 5, seen)
    check(applied is not None and " ip=10.76.2.50 " in applied, f"change logged as {applied!r}")


def check_assign(wine, cli, log_b):
    """The device the IP change moved gets the next address of a plan, found by its MAC."""
    seen = len(log_b.snapshot())
    mac = "AA:BB:CC:DD:EE:FF"
    result = wine.run([cli, "assign", "--start", "10.76.2.60", "--format", "json", mac])
    try:
        rows = json.loads(result.stdout)
    except ValueError:
        rows = None
    check(result.returncode == 0 and rows == [dict(mac=mac, old_ip="10.76.2.50",
                                                   new_ip="10.76.2.60", skipped_reason=None,
                                                   confirmed=True)],
          f"assign: rc={result.returncode} out={result.stdout!r} err={result.stderr!r}")
    applied = log_b.wait_for(lambda l: l.startswith("change old=10.76.2.50 "), 5, seen)
    check(applied is not None and " ip=10.76.2.60 " in applied, f"change logged as {applied!r}")


def check_web(wine, cli):
    result = wine.run([cli, "firmware", DEVICE_A])
    check(result.returncode == 0 and result.stdout.strip() == FIRMWARE,
          f"firmware: rc={result.returncode} out={result.stdout!r} err={result.stderr!r}")
    result = wine.run([cli, "p2p", "get", DEVICE_A])
    check(result.returncode == 0 and "password=<hidden>" in result.stdout.splitlines(),
          f"p2p get: rc={result.returncode} out={result.stdout!r} err={result.stderr!r}")
    result = wine.run([cli, "open-web", DEVICE_A, "--port", "8080", "--print-only"])
    check(result.stdout.strip() == f"http://{DEVICE_A}:8080", f"open-web: {result.stdout!r}")
    # Without a port, a search finds the device and the port it announces, by MAC too.
    result = wine.run([cli, "open-web", "00:11:22:33:44:01", "--print-only"])
    check(result.returncode == 0 and result.stdout.strip() == f"http://{DEVICE_A}:80"
          and f"{DEVICE_A} announces HTTP port 80" in result.stderr,
          f"open-web by MAC: rc={result.returncode} out={result.stdout!r} err={result.stderr!r}")
    result = wine.run([cli, "firmware", "00:11:22:33:44:99"])
    check(result.returncode == 1 and "no device with MAC 00:11:22:33:44:99 answered"
          in result.stderr, f"firmware, absent MAC: rc={result.returncode} err={result.stderr!r}")


def check_upgrade(wine, cli, log, package):
    seen = len(log.snapshot())
    result = wine.run([cli, "upgrade", "--package", windows_path(package), DEVICE_A], timeout=120)
    check(result.returncode == 0 and UPGRADED in result.stdout,
          f"upgrade: rc={result.returncode} out={result.stdout!r} err={result.stderr!r}")
    check(log.wait_for(lambda l: "upgrade" in l, timeout=5, start=seen) is not None,
          f"devsim logged no upgrade: {log.snapshot()[seen:]}")


def check_interrupt(wine, cli, package):
    """Ctrl-C (Wine turns SIGINT into the console's Ctrl-C event) while the slow device takes
    its bytes: cancelled, the next device not started, exit code 128 + 2."""
    slow, good = f"{DEVICE_A}:{SLOW_PORT}", f"{DEVICE_A}:80"
    running = wine.popen([cli, "upgrade", "--package", windows_path(package), slow, good])
    progress = Lines(running)
    check(progress.wait_for(lambda l: l.startswith(slow) and "% " in l, timeout=30) is not None,
          f"no progress from the slow device: {progress.snapshot()}")
    running.send_signal(signal.SIGINT)
    running.wait(timeout=60)
    progress.wait_for(lambda l: l.startswith(f"{good}  not started"), timeout=10)
    out = "\n".join(progress.snapshot())
    check(running.returncode == 130, f"Ctrl-C: rc={running.returncode} out={out!r}")
    check(f"{slow}  cancelled during the upload" in out and
          f"{good}  not started (cancelled)" in out, f"Ctrl-C: {out!r}")


def check_ping(wine, cli):
    """The echo goes through IcmpSendEcho2, which the probe sees as a datagram ICMP socket."""
    for address, rc, text, evidence in ((DEVICE_A, 1, TAKEN, "shown by an echo reply"),
                                        (ABSENT, 0, AVAILABLE, "no holder")):
        result = wine.run([cli, "ping", address], extra_env={"VORLISK_TRACE": "1"})
        check(result.returncode == rc and result.stdout.startswith(text),
              f"ping {address}: rc={result.returncode} out={result.stdout!r} err={result.stderr!r}")
        check("(datagram socket)" in result.stderr and evidence in result.stderr,
              f"ping {address}: not the IcmpSendEcho2 echo, or not {evidence}: {result.stderr!r}")
    print("SKIP: the neighbour (ARP) evidence of ping: Wine's SendARP is a stub")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True, help="the Linux programs (vorlisk-devsim)")
    parser.add_argument("--windows-build", required=True)
    args = parser.parse_args()
    require_root("Wine namespace test")
    cli, print_addresses = windows_build_or_skip(
        args.windows_build, ["bin/vorlisk-cli.exe", "tests/print-local-addresses.exe"])
    devsim = os.path.join(args.bin, "vorlisk-devsim")

    with Topology("wine") as t:
        seg_a, seg_b = t.segment("a"), t.segment("b")
        tool = t.host("tool")
        t.link(tool, seg_a, f"{TOOL_A}/24")
        t.link(tool, seg_b, f"{TOOL_B}/24")
        tool.run(["ip", "route", "add", "default", "via", GATEWAY], check=True)
        for key in ("all", "default", "eth0", "eth1"):
            tool.run(["sysctl", "-qw", f"net.ipv4.conf.{key}.rp_filter=0"], check=True)
        host_a, host_b, stray = t.host("deva"), t.host("devb"), t.host("stray")
        t.link(host_a, seg_a, f"{DEVICE_A}/24")
        t.link(host_b, seg_b, f"{DEVICE_B}/24")
        t.link(stray, seg_a, f"{STRAY}/24")
        start_devsim(host_a, devsim, ["--no-http", "--device", DEVICES[DEVICE_A][0]])
        log_b = start_devsim(host_b, devsim, ["--no-http", "--device", DEVICES[DEVICE_B][0]])
        start_devsim(stray, devsim, ["--no-http", "--device", DEVICES[STRAY][0]])
        web_log = start_devsim(host_a, devsim, ["--bind", DEVICE_A, "--port", "0",
                                                "--device", f"ip={DEVICE_A},http=80",
                                                "--device", f"ip={DEVICE_A},http={SLOW_PORT},"
                                                "upgrade_fault=slow"])

        with WineSession(tool, os.path.join(args.windows_build, "wine", "netns")) as wine:
            if not check_sees_only_namespace(wine, print_addresses):
                return outcome("Wine namespace test")
            check_search(wine, cli)
            check_inventory(wine, cli)
            check_ip_change(wine, cli, log_b)
            check_assign(wine, cli, log_b)
            check_web(wine, cli)
            with tempfile.TemporaryDirectory() as folder:
                package = os.path.join(folder, "camera.package")
                with open(package, "wb") as f:
                    f.write(random.Random(5).randbytes(3 * 1024 * 1024 + 77))
                check_upgrade(wine, cli, web_log, package)
                check_interrupt(wine, cli, package)
            check_ping(wine, cli)
    return outcome("Wine namespace test")


if __name__ == "__main__":
    sys.exit(main())
