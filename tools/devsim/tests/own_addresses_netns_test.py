#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""devsim --own-addresses: after Modify IP the device's host holds the new address with the
request's mask and no longer the old one, so firmware, P2P, upgrade and ping reach the device
there; the host's other addresses stay; a move onto an address another device holds adds
nothing and leaves the moved one's old address to no one."""
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tests", "netns"))
from netns import Topology, check, namespace_test_arguments, outcome, start_ready  # noqa: E402

TOOL = "10.81.0.1"
FIRST, SECOND, THIRD = "10.81.0.21", "10.81.0.22", "10.81.0.23"
MOVED, MASK, PREFIX = "10.81.1.40", "255.255.254.0", 23
DEVICES = [f"ip={FIRST},http=8021,mac=00:11:22:33:44:21",
           f"ip={SECOND},http=8022,mac=00:11:22:33:44:22",
           f"ip={THIRD},http=8023,mac=00:11:22:33:44:23"]


def addresses(host):
    out = host.run(["ip", "-4", "-o", "addr", "show", "dev", "eth0"], check=True).stdout
    return {line.split()[3] for line in out.splitlines()}


def main():
    args = namespace_test_arguments("devsim address-following test")
    cli = os.path.join(args.bin, "vorlisk-cli")
    argv = [os.path.join(args.bin, "vorlisk-devsim"), "--own-addresses"]
    for device in DEVICES:
        argv += ["--device", device]

    with Topology("own") as t:
        tool, host = t.lan(tool=[f"{TOOL}/22"], dev=[f"{a}/24" for a in (FIRST, SECOND, THIRD)])
        log = start_ready(host, argv, "devsim")

        def cli_run(*argv):
            return tool.run([cli] + list(argv), timeout=60)

        result = cli_run("modify-ip", "--old", FIRST, "--new", MOVED, "--mask", MASK,
                         "--gateway", "10.81.0.1", "--yes")
        check(result.returncode == 0, f"modify-ip: {result.returncode} {result.stderr}")
        check(log.wait_for(lambda l: l.startswith(f"address dropped ip={FIRST}/24"), 10),
              f"devsim dropped no address: {log.snapshot()}")
        held = addresses(host)
        check(held == {f"{MOVED}/{PREFIX}", f"{SECOND}/24", f"{THIRD}/24"},
              f"the host holds {held}")

        firmware = cli_run("firmware", MOVED, "--port", "8021")
        check(firmware.returncode == 0 and "V2.4.1" in firmware.stdout,
              f"firmware at the new address: {firmware.returncode} {firmware.stderr}")
        p2p = tool.run([cli, "p2p", "set", MOVED, "--port", "8021", "--user", "cam01",
                        "--password-stdin"], input="pw\n", timeout=60)
        check(p2p.returncode == 0 and p2p.stdout.strip() == "P2P save ok",
              f"p2p set at the new address: {p2p.returncode} {p2p.stdout} {p2p.stderr}")
        with tempfile.NamedTemporaryFile(suffix=".package") as package:
            package.write(os.urandom(64 * 1024))
            package.flush()
            upgrade = cli_run("upgrade", "--package", package.name, f"{MOVED}:8021")
        check(upgrade.returncode == 0, f"upgrade at the new address: {upgrade.returncode} "
                                       f"{upgrade.stdout} {upgrade.stderr}")
        ping = cli_run("ping", MOVED)
        check(ping.returncode == 1, f"ping of the new address: {ping.returncode} {ping.stdout}")
        ping = cli_run("ping", FIRST)
        check(ping.returncode == 0, f"ping of the old address: {ping.returncode} {ping.stdout}")

        # Onto an address another device holds: nothing to add, and the old one goes.
        result = cli_run("modify-ip", "--old", THIRD, "--new", SECOND, "--yes")
        check(log.wait_for(lambda l: l.startswith(f"address dropped ip={THIRD}/24"), 10),
              f"devsim kept {THIRD}: {log.snapshot()}")
        held = addresses(host)
        check(held == {f"{MOVED}/{PREFIX}", f"{SECOND}/24"}, f"the host holds {held}")
        check(not any(l.startswith("warning: address") for l in log.snapshot()),
              f"devsim warned: {log.snapshot()}")
    return outcome("devsim address-following test")


if __name__ == "__main__":
    sys.exit(main())
