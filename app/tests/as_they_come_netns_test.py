#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The window's "Assign as they come" end to end: a tool host in 10.x with an X server of its
own, and factory-default devices at one address on its segment. While two answer there, the
window says so and sends nothing; once one is disconnected it gets the start address, the next
one connected gets the address after the listed one, and both are confirmed by their MACs.
as_they_come_e2e_test prints the running list's lines, on which this script disconnects and
connects the devices; the changes the devices took are read from the simulator's logs."""
import os
import shutil
import signal
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "tests", "netns"))
from netns import (  # noqa: E402
    SKIP_CODE, Lines, Topology, check, namespace_test_arguments, outcome, start_devsim,
    start_xvfb)

NET = "10.80.0"
TOOL, DEVICE_HOST, FACTORY_HOST = f"{NET}.1", f"{NET}.2", f"{NET}.7"
FACTORY_IP, START = "192.168.0.100", f"{NET}.30"
LISTED = f"type=IPCAMERA,name=Listed,ip={NET}.31,mac=00:11:22:33:44:41"
FIRST = f"type=IPCAMERA,name=Fresh1,ip={FACTORY_IP},mac=00:11:22:33:44:51"
SECOND = f"type=IPCAMERA,name=Fresh2,ip={FACTORY_IP},mac=00:11:22:33:44:52"
DONE = [f"00:11:22:33:44:51 \u2192 {NET}.30: confirmed",
        f"00:11:22:33:44:52 \u2192 {NET}.32: confirmed"]  # .31 is listed: passed over
SEVERAL = f"waiting: 2 devices answer at {FACTORY_IP}: connect one at a time"


def stop(lines):
    os.killpg(lines.process.pid, signal.SIGTERM)
    lines.process.wait(timeout=10)


def changes(log):
    return [line for line in log.snapshot() if line.startswith("change ")]


def main():
    args = namespace_test_arguments("window as-they-come namespace test", "--test", "--artifacts")
    if not shutil.which("Xvfb"):
        print("SKIP: Xvfb is not installed")
        return SKIP_CODE
    devsim = os.path.join(args.bin, "vorlisk-devsim")

    with Topology("winatc") as t:
        tool, device_host, factory = t.lan(tool=[f"{TOOL}/24"], dev=[f"{DEVICE_HOST}/24"],
                                           factory=[f"{FACTORY_HOST}/24"])
        listed_log = start_devsim(device_host, devsim, [LISTED, FIRST])
        early = start_devsim(factory, devsim, [SECOND])
        display = start_xvfb(tool)

        with tempfile.TemporaryDirectory(prefix="vorlisk-as-they-come-") as runtime_dir:
            env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb",
                       VORLISK_E2E_FACTORY_IP=FACTORY_IP, VORLISK_E2E_START=START,
                       VORLISK_E2E_DONE=" / ".join(DONE),
                       XDG_RUNTIME_DIR=runtime_dir, XDG_CONFIG_HOME=runtime_dir)
            window = Lines(tool.popen([args.test], env=env))
            several = window.wait_for(lambda line: line == SEVERAL, timeout=60)
            check(several is not None, f"no word of two devices at once: {window.snapshot()}")
            check(changes(listed_log) == [] and changes(early) == [],
                  f"a device was set while two answered: {changes(listed_log)} {changes(early)}")
            stop(early)  # the installer disconnects one of the two
            first = window.wait_for(lambda line: line == "done: " + DONE[0], timeout=60)
            check(first is not None, f"the first device was not done: {window.snapshot()}")
            second = start_devsim(factory, devsim, [SECOND])  # and connects it again
            try:
                rc = window.process.wait(timeout=120)
            except Exception:
                rc = None
            print(*window.snapshot(), window.process.stderr.read(), sep="\n")
            check(rc == 0, f"as_they_come_e2e_test ended with {rc}")

        made = changes(listed_log) + changes(second)
        print("devsim:", *made, sep="\n  ")
        for new_ip, log in ((f"{NET}.30", listed_log), (f"{NET}.32", second)):
            start = (f"change old={FACTORY_IP} ip={new_ip} mask=255.255.255.0 "
                     f"gateway={NET}.1 dns={NET}.1 ")
            check(any(line.startswith(start) for line in changes(log)), f"no change '{start}'")
        check(len(made) == 2, f"more changes than devices: {made}")
    return outcome("window as-they-come namespace test")


if __name__ == "__main__":
    sys.exit(main())
