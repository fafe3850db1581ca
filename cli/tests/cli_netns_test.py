#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""vorlisk-cli's refusals and conventions against devsim in a namespace: modify-ip refuses
settings no device can hold (exit 2, the rule on stderr, nothing sent) and ping refuses the same
new addresses, --dhcp sends only the old address and the flag, a declined segment warning exits
1; an unknown device text encoding exits 2 naming it; search options that do not go together
exit 2 before anything is sent; a search without any usable IPv4 interface says so."""
import os
import signal
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "netns"))
from netns import (Lines, Topology, check, namespace_test_arguments, outcome,  # noqa: E402
                   start_devsim)

TOOL, DEVICE = "10.76.0.1", "10.76.0.20"
EXIT_OK, EXIT_FAILURE, EXIT_USAGE = 0, 1, 2
INVALID = "Invalid IP address: "

# (arguments after --old DEVICE, the rule's words on stderr)
REFUSED = [
    (["--new", "10.76.0.0"], "may not end in .0 or .255"),
    (["--new", "10.76.0.255"], "may not end in .0 or .255"),
    (["--new", "0.76.0.5"], "may not start with 0"),
    (["--new", "127.0.0.5"], "may not start with 127"),
    (["--new", "224.0.0.5"], "224 or above"),
    (["--new", "250.1.2.3"], "224 or above"),
    (["--new", "10.76.0.50", "--mask", "0.0.0.0"], "may not be 0.0.0.0"),
    (["--new", "10.76.0.50", "--mask", "255.0.255.0"], "ones followed by zeros"),
    # a refused value wins over the segment warning, which is never asked
    (["--new", "10.76.0.255", "--gateway", "192.168.1.1"], "may not end in .0 or .255"),
    (["--new", "10.76.0.50", "--mask", "128.0.0.0"], "shorter than /8"),
    (["--new", "10.76.0.50", "--mask", "255.255.255.254"], "longer than /30"),
    (["--new", "10.76.0.64", "--mask", "255.255.255.192"], "network address of its subnet"),
    (["--new", "10.76.0.127", "--mask", "255.255.255.192"], "broadcast address of its subnet"),
    (["--new", "10.76.0.1"], "give a gateway"),
    (["--new", "10.76.0.50", "--gateway", "10.76.0.50"], "the new address itself"),
    (["--new", "10.76.0.50", "--gateway", "224.0.0.1"], "gateway may not be a multicast"),
    (["--new", "10.76.0.50", "--gateway", "255.255.255.255"], "gateway may not be the broadcast"),
    (["--new", "10.76.0.50", "--mask", "255.255.0.0", "--gateway", "10.76.255.255"],
     "broadcast address of the new address's subnet"),
    (["--new", "10.76.0.50", "--dns", "0.1.2.3"], "DNS server may not start with 0"),
    (["--new", "10.76.0.50", "--dns", "127.0.0.53"], "DNS server may not start with 127"),
    (["--new", "10.76.0.50", "--gateway", "192.168.1.1", "--dns", "239.1.1.1"],
     "DNS server may not be a multicast"),
]

# Ping refuses what modify-ip refuses for a new address: (address, the rule's words)
PING_REFUSED = [
    ("0.0.0.0", "may not end in .0 or .255"),
    ("127.0.0.1", "may not start with 127"),
    ("10.76.0.255", "may not end in .0 or .255"),
    ("224.0.0.1", "224 or above"),
]

USAGE = [
    (["--dhcp", "--new", "10.76.0.50"], "--new is not sent with --dhcp"),
    (["--dhcp", "--mask", "255.255.0.0"], "--mask is not sent with --dhcp"),
    (["--dhcp", "--gateway", "10.76.0.1"], "--gateway is not sent with --dhcp"),
    (["--dhcp", "--dns", "10.76.0.1"], "--dns is not sent with --dhcp"),
    ([], "--old and --new (or --dhcp) are required"),
]

SEARCH_USAGE = [
    (["--interval-ms", "1000"], "--interval-ms goes with --follow"),
    (["--follow", "--format", "csv"], "--follow prints JSON lines"),
    (["--follow", "--timing"], "--timing does not go with --follow"),
    (["--follow", "--interval-ms", "soon"], "--interval-ms needs a number"),
    (["--follow", "--interval-ms", "99"], "--interval-ms needs a number of milliseconds from 100"),
    (["--rounds", "0"], "--rounds needs a number of rounds from 1 to 10"),
    (["--until-idle", "-5"], "--until-idle needs a number of milliseconds"),
]


def follow_alone(lonely, cli):
    """search --follow without an interface says so, then waits its interval: one line, not a
    stream of them, by the time Ctrl-C ends it."""
    follow = lonely.popen([cli, "search", "--follow", "--interval-ms", "60000"],
                          stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
    lines = Lines(follow)
    said = lines.wait_for(lambda line: "no usable IPv4 interface" in line, timeout=20)
    os.killpg(follow.pid, signal.SIGINT)
    rc = follow.wait(timeout=20)
    check(said is not None and rc == EXIT_OK and len(lines.snapshot()) == 1,
          f"--follow without an interface: rc={rc} lines={lines.snapshot()[:3]} "
          f"({len(lines.snapshot())} in all)")


def main():
    args = namespace_test_arguments("CLI namespace test")
    cli = os.path.join(args.bin, "vorlisk-cli")
    devsim = os.path.join(args.bin, "vorlisk-devsim")

    with Topology("cli") as topology:
        tool, device_host = topology.lan(tool=[TOOL + "/24"], dev=["10.76.0.2/24"])
        lonely = topology.host("alone")  # loopback only
        log = start_devsim(device_host, devsim, [f"type=IPCAMERA,name=Cam,ip={DEVICE}"])

        def modify(extra, old=DEVICE):
            return tool.run([cli, "modify-ip", "--old", old] + extra, timeout=30,
                            stdin=subprocess.DEVNULL)

        for extra, rule in REFUSED:
            result = modify(extra)
            check(result.returncode == EXIT_USAGE and INVALID in result.stderr
                  and rule in result.stderr,
                  f"{extra}: rc={result.returncode} err={result.stderr!r}")
            check(result.stdout == "", f"{extra}: a refusal printed a result: {result.stdout!r}")
        for address, rule in PING_REFUSED:
            result = tool.run([cli, "ping", address], timeout=30)
            check(result.returncode == EXIT_USAGE and result.stderr.startswith(INVALID)
                  and rule in result.stderr and result.stdout == "",
                  f"ping {address}: rc={result.returncode} out={result.stdout!r} "
                  f"err={result.stderr!r}")
        for extra, message in USAGE:
            result = modify(extra)
            check(result.returncode == EXIT_USAGE and message in result.stderr,
                  f"{extra}: rc={result.returncode} err={result.stderr!r}")
        declined = modify(["--new", "10.76.0.50", "--gateway", "192.168.1.1"])
        check(declined.returncode == EXIT_FAILURE and "not in the same network segment"
              in declined.stderr, f"declined warning: rc={declined.returncode} "
              f"err={declined.stderr!r}")

        # The DHCP change is the first request devsim sees: nothing before it was sent.
        dhcp = modify(["--dhcp"])
        check(dhcp.returncode == EXIT_OK and dhcp.stdout.strip() ==
              f"sent to {DEVICE} from 1 interface(s): dhcp=1",
              f"--dhcp: rc={dhcp.returncode} out={dhcp.stdout!r} err={dhcp.stderr!r}")
        changed = log.wait_for(lambda l: l.startswith("change old="), timeout=5)
        check(changed is not None and changed.startswith(f"change old={DEVICE} ip={DEVICE} ")
              and changed.endswith(" dhcp=1"), f"devsim change line {changed!r}")
        # The change is logged on the first request; the last one may still be on its way.
        log.wait_for(lambda l: l.startswith("request kind=modify magic=B ") and
                     " to=255.255.255.255 " in l, timeout=5)
        requests = [l for l in log.snapshot() if l.startswith("request kind=modify")]
        check(len(requests) == 4, f"four modify requests expected, got {requests}")
        for line in requests:
            check(f" old={DEVICE} new= mask= gateway= dns= dhcp=1" in line,
                  f"a DHCP request carried more than the old address and the flag: {line!r}")

        for argv, env in ((["search", "--device-encoding", "NO-SUCH-CHARSET"], {}),
                          (["search"], {"VORLISK_DEVICE_ENCODING": "NO-SUCH-CHARSET"}),
                          (["firmware", DEVICE, "--device-encoding", "NO-SUCH-CHARSET"], {})):
            result = tool.run([cli] + argv, env=dict(os.environ, **env), timeout=30)
            check(result.returncode == EXIT_USAGE and "'NO-SUCH-CHARSET'" in result.stderr,
                  f"{argv} {env}: rc={result.returncode} err={result.stderr!r}")
            check(result.stdout == "", f"{argv} {env}: printed {result.stdout!r}")
        for argv, message in SEARCH_USAGE:
            result = tool.run([cli, "search"] + argv, timeout=30)
            check(result.returncode == EXIT_USAGE and message in result.stderr,
                  f"search {argv}: rc={result.returncode} err={result.stderr!r}")
        searches = [l for l in log.snapshot() if l.startswith("request kind=search")]
        check(searches == [], f"a refused search was sent: {searches}")

        alone = lonely.run([cli, "search"], timeout=30)
        check(alone.returncode == EXIT_OK and "no usable IPv4 interface" in alone.stderr,
              f"search without an interface: rc={alone.returncode} err={alone.stderr!r}")
        follow_alone(lonely, cli)

    return outcome("CLI namespace test")


if __name__ == "__main__":
    sys.exit(main())
