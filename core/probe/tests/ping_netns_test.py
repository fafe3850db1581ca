#!/usr/bin/env python3
"""vorlisk-cli ping in a namespace topology: an address that answers, one that nobody holds, a
host that drops echoes, both ICMP socket kinds, exactly one 12-byte echo per probe, and the
"could not be checked" path for a user who may open neither socket kind."""
import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tests", "netns"))
from netns import Lines, Topology, check, outcome, require_root  # noqa: E402

TOOL, HOLDER, DROPPER, NOBODY = "10.79.0.1", "10.79.0.2", "10.79.0.3", "10.79.0.99"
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

def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True)
    args = parser.parse_args()
    require_root("ping namespace test")
    cli = os.path.join(args.bin, "vorlisk-cli")

    with Topology("ping") as topology:
        segment = topology.segment("lan")
        tool = topology.host("tool")
        holder = topology.host("hold")
        dropper = topology.host("drop")
        topology.link(tool, segment, TOOL + "/24")
        topology.link(holder, segment, HOLDER + "/24")
        topology.link(dropper, segment, DROPPER + "/24")
        dropper.run(["sysctl", "-qw", "net.ipv4.icmp_echo_ignore_all=1"], check=True)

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

        for address, what in ((NOBODY, "nobody holds it"), (DROPPER, "the holder drops echoes")):
            result = ping(address)
            check(result.returncode == EXIT_AVAILABLE and result.stdout.strip() == AVAILABLE,
                  f"{what}: rc={result.returncode} out={result.stdout!r}")

        # An ordinary user where datagram ICMP sockets are not allowed: neither kind opens.
        allow_datagram_sockets(False)
        result = ping(HOLDER, user=65534)
        check(result.returncode == EXIT_NOT_CHECKED and result.stdout.startswith(NOT_CHECKED),
              f"no socket: rc={result.returncode} out={result.stdout!r} err={result.stderr!r}")
        check(AVAILABLE not in result.stdout, "a probe that was never sent said available")
        allow_datagram_sockets(True)
        result = ping(HOLDER, user=65534)
        check(result.returncode == EXIT_TAKEN, f"ordinary user with datagram sockets allowed: "
              f"rc={result.returncode} out={result.stdout!r} err={result.stderr!r}")

    return outcome("ping namespace test")


if __name__ == "__main__":
    sys.exit(main())
