#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""vorlisk-cli ping in a namespace topology: an address that answers, one that nobody holds, a
host that drops echoes (found by the neighbour layer on the local subnet, missed beyond it),
both ICMP socket kinds, exactly one 12-byte echo per probe, and a user who may open neither
socket kind: the neighbour check decides on the local subnet, elsewhere "could not be checked".
Prints how long the neighbour check took to show a silent host."""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tests", "netns"))
from netns import Lines, Topology, check, namespace_test_arguments, outcome  # noqa: E402

TOOL, HOLDER, DROPPER, NOBODY = "10.79.0.1", "10.79.0.2", "10.79.0.3", "10.79.0.99"
# Beyond the tool's subnet, routed through the holder and the dropper.
FAR_HOLDER, FAR_DROPPER = "10.80.0.2", "10.80.0.3"
TAKEN = "Warnning!! This IP address is  existed!"
AVAILABLE = "This IP address is available!"
NOT_CHECKED = "This IP address could not be checked: "
EXIT_AVAILABLE, EXIT_TAKEN, EXIT_NOT_CHECKED = 0, 1, 3

# Prints the payload of every echo request that reaches its namespace, in hex.
ECHO_WATCHER = r"""
import socket, sys
s = socket.socket(socket.AF_INET, socket.SOCK_RAW, socket.IPPROTO_ICMP)
print("ready", flush=True)
while True:
    packet = s.recv(2048)
    icmp = packet[(packet[0] & 0x0F) * 4:]
    if icmp[0] == 8:
        print("echo " + icmp[8:].hex(), flush=True)
"""

# Takes what arrives on the discard port, so the host sends no port-unreachable: only its
# neighbour entry can show it.
DISCARD_LISTENER = r"""
import socket
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(("0.0.0.0", 9))
print("ready", flush=True)
while True:
    s.recv(2048)
"""


def report_neighbour_timings(tool, ping, runs=5):
    """Prints how long the neighbour check took to show the silent host, from an empty cache."""
    figures = []
    for _ in range(runs):
        tool.run(["ip", "neigh", "flush", "dev", "eth0"], check=True)
        result = ping(DROPPER)
        found = re.search(r"shown by a neighbour entry .* after ([0-9.]+) ms", result.stderr)
        if check(found is not None, f"no neighbour timing in {result.stderr!r}"):
            figures.append(float(found.group(1)))
    if figures:
        print(f"neighbour check of a silent host: runs={len(figures)} "
              f"min={min(figures):.1f} ms max={max(figures):.1f} ms "
              f"mean={sum(figures) / len(figures):.1f} ms")


def main():
    args = namespace_test_arguments("ping namespace test")
    cli = os.path.join(args.bin, "vorlisk-cli")

    with Topology("ping") as topology:
        tool, holder, dropper = topology.lan(tool=[TOOL + "/24"], hold=[HOLDER + "/24"],
                                             drop=[DROPPER + "/24"])
        dropper.run(["sysctl", "-qw", "net.ipv4.icmp_echo_ignore_all=1"], check=True)
        holder.run(["ip", "addr", "add", FAR_HOLDER + "/32", "dev", "eth0"], check=True)
        dropper.run(["ip", "addr", "add", FAR_DROPPER + "/32", "dev", "eth0"], check=True)
        tool.run(["ip", "route", "add", FAR_HOLDER + "/32", "via", HOLDER], check=True)
        tool.run(["ip", "route", "add", FAR_DROPPER + "/32", "via", DROPPER], check=True)

        def ping(address, user=None):
            prefix = ["setpriv", f"--reuid={user}", f"--regid={user}", "--clear-groups"] if user else []
            env = dict(os.environ, VORLISK_TRACE="1")
            return tool.run(prefix + [cli, "ping", address], env=env, timeout=30)

        def allow_datagram_sockets(allowed):
            value = "0 2147483647" if allowed else "1 0"
            tool.run(["sysctl", "-qw", f"net.ipv4.ping_group_range={value}"], check=True)

        watcher = holder.popen([sys.executable, "-c", ECHO_WATCHER])
        echoes = Lines(watcher)
        check(echoes.wait_for(lambda l: l == "ready") is not None, "echo watcher did not start")
        discard = Lines(dropper.popen([sys.executable, "-c", DISCARD_LISTENER]))
        check(discard.wait_for(lambda l: l == "ready") is not None, "discard listener did not start")

        for datagram in (False, True):
            allow_datagram_sockets(datagram)
            kind = "datagram socket" if datagram else "raw socket"
            seen = len(echoes.snapshot())
            result = ping(HOLDER)
            check(result.returncode == EXIT_TAKEN and result.stdout.strip() == TAKEN,
                  f"{kind}: holder: rc={result.returncode} out={result.stdout!r}")
            check(f"({kind})" in result.stderr, f"{kind} not used: {result.stderr!r}")
            echoes.wait_for(lambda l: l.startswith("echo"), timeout=5, start=seen)
            got = [l for l in echoes.snapshot()[seen:] if l.startswith("echo")]
            check(got == ["echo " + b"Data Buffer\0".hex()],
                  f"{kind}: one echo with the 12 data bytes expected, got {got}")

        def expect(address, rc, text, what, user=None, evidence=None):
            result = ping(address, user)
            check(result.returncode == rc and result.stdout.startswith(text),
                  f"{what}: rc={result.returncode} out={result.stdout!r} err={result.stderr!r}")
            if evidence:
                check(f"shown by {evidence}" in result.stderr,
                      f"{what}: not shown by {evidence}: {result.stderr!r}")
            return result

        for user in (None, 65534):
            # Without ICMP sockets for the ordinary user, the neighbour check alone decides.
            allow_datagram_sockets(user is None)
            who = "root" if user is None else "user without ICMP sockets"
            expect(NOBODY, EXIT_AVAILABLE, AVAILABLE, f"{who}: nobody holds it", user)
            expect(DROPPER, EXIT_TAKEN, TAKEN, f"{who}: a local host that drops echoes", user,
                   "a neighbour entry")
            expect(FAR_DROPPER, EXIT_AVAILABLE if user is None else EXIT_NOT_CHECKED,
                   AVAILABLE if user is None else NOT_CHECKED,
                   f"{who}: a host beyond the subnet that drops echoes", user)
        allow_datagram_sockets(True)
        expect(FAR_HOLDER, EXIT_TAKEN, TAKEN, "a host beyond the subnet that answers",
               evidence="an echo reply")
        # The tool's own address holds no neighbour entry; its stack refuses the datagram.
        allow_datagram_sockets(False)
        expect(TOOL, EXIT_TAKEN, TAKEN, "user without ICMP sockets: the tool's own address",
               65534, "a port-unreachable from the host")
        result = ping(FAR_HOLDER, user=65534)
        check(AVAILABLE not in result.stdout, "a probe that was never sent said available")
        allow_datagram_sockets(True)
        expect(FAR_HOLDER, EXIT_TAKEN, TAKEN, "ordinary user with datagram sockets allowed",
               65534)

        report_neighbour_timings(tool, ping)

    return outcome("ping namespace test")


if __name__ == "__main__":
    sys.exit(main())
