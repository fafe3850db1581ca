#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The window's network commands end to end: a tool host in 10.x with an X server of its own and
a default gateway, simulated devices on its segment, one of them at 192.168.1.64.
network_e2e_test sees that device's row marked, moves it to the tool's network with "Move to
this network…" (the devsim host's address is taken and passed over) and Modify IP, then assigns
addresses to three rows by "Assign addresses…": a listed address in the plan is passed over and
the row in an IP conflict is left out. The changes the devices took are read from the
simulator's log."""
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "tests", "netns"))
from netns import (  # noqa: E402
    SKIP_CODE, Topology, check, namespace_test_arguments, outcome, start_devsim, start_xvfb)

NET = "10.79.0"
TOOL, DEVICE_HOST, GATEWAY = f"{NET}.1", f"{NET}.2", f"{NET}.254"
STRAY, MOVED_TO = "192.168.1.64", f"{NET}.3"  # .1 is the tool's own, .2 the devsim host's
START = f"{NET}.30"
DEVICES = [
    f"type=IPCAMERA,name=Stray,ip={STRAY},mac=00:11:22:33:44:40",
    f"type=IPCAMERA,name=Listed,ip={NET}.31,mac=00:11:22:33:44:41",
    f"type=IPCAMERA,name=Door,ip={NET}.20,mac=00:11:22:33:44:21",
    f"type=IPCAMERA,name=Gate,ip={NET}.21,mac=00:11:22:33:44:22",
    f"type=IPCAMERA,name=TwinA,ip={NET}.22,mac=00:11:22:33:44:23",
    f"type=IPCAMERA,name=TwinB,ip={NET}.22,mac=00:11:22:33:44:24",
]
LISTED = 5  # the twins share a row
ASSIGN = [f"{NET}.20", f"{NET}.21", f"{NET}.22"]
PREVIEW = [
    f"00:11:22:33:44:21|{NET}.20|{NET}.30|",
    f"00:11:22:33:44:22|{NET}.21|{NET}.32|",  # .31 is listed: passed over
    f"00:11:22:33:44:23|{NET}.22||IP conflict: 2 devices answer at {NET}.22",
]


def main():
    args = namespace_test_arguments("window network namespace test", "--test", "--artifacts")
    if not shutil.which("Xvfb"):
        print("SKIP: Xvfb is not installed")
        return SKIP_CODE

    with Topology("winnet") as t:
        tool, device_host = t.lan(tool=[f"{TOOL}/24"], dev=[f"{DEVICE_HOST}/24"])
        tool.run(["ip", "route", "add", "default", "via", GATEWAY], check=True)
        log = start_devsim(device_host, os.path.join(args.bin, "vorlisk-devsim"), DEVICES)
        display = start_xvfb(tool)

        with tempfile.TemporaryDirectory(prefix="vorlisk-network-") as runtime_dir:
            env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb",
                       VORLISK_E2E_DEVICES=str(LISTED), VORLISK_E2E_STRAY_IP=STRAY,
                       VORLISK_E2E_MOVE_IP=MOVED_TO, VORLISK_E2E_GATEWAY=GATEWAY,
                       VORLISK_E2E_SUBNET=f"{NET}.0/24",
                       VORLISK_E2E_ASSIGN=" ".join(ASSIGN), VORLISK_E2E_START=START,
                       VORLISK_E2E_PREVIEW=" / ".join(PREVIEW),
                       XDG_RUNTIME_DIR=runtime_dir, XDG_CONFIG_HOME=runtime_dir)
            result = tool.run([args.test], timeout=150, env=env)
        print(result.stdout, result.stderr, sep="\n")
        check(result.returncode == 0, f"network_e2e_test ended with {result.returncode}")

        made = [line for line in log.snapshot() if line.startswith("change ")]
        print("devsim:", *made, sep="\n  ")
        expected = [
            f"change old={STRAY} ip={MOVED_TO} mask=255.255.255.0 gateway={GATEWAY} ",
            f"change old={NET}.20 ip={NET}.30 mask=255.255.255.0 gateway={NET}.1 dns={NET}.1 ",
            f"change old={NET}.21 ip={NET}.32 mask=255.255.255.0 gateway={NET}.1 dns={NET}.1 ",
        ]
        for start in expected:
            check(any(line.startswith(start) for line in made), f"no change '{start}'")
        modifies = [line for line in log.snapshot() if line.startswith("request kind=modify")]
        check(not any(f"old={NET}.22 " in line for line in modifies),
              "a modify request went to the address in conflict")
    return outcome("window network namespace test")


if __name__ == "__main__":
    sys.exit(main())
