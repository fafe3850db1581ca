#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The window end to end: a tool host with an X server of its own, simulated devices of every
class on its segment; window_e2e_test searches, clicks a device's row, types its new settings,
presses Modify IP, sees the row follow the device to its new address, searches again, and leaves
screenshots of the listed devices and of the row while it changes. The fields the device took
are read from the simulator's log."""
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "tests", "netns"))
from netns import (  # noqa: E402
    SKIP_CODE, Topology, namespace_test_arguments, start_devsim, start_xvfb)

TOOL, DEVICE_HOST = "10.78.1.1", "10.78.1.10"
OLD_IP, NEW_IP = "10.78.1.21", "10.78.1.60"
MASK, GATEWAY = "255.255.254.0", "10.78.1.254"
DNS = "10.78.1.1"  # left empty in the window: completed from the new address
DEVICES = [
    f"type=IPCAMERA,name=Lobby,ip={OLD_IP},http=80,rtsp=554,mac=00:11:22:33:44:01",
    "type=DVS,name=Gate,ip=10.78.1.22,http=8080,rtsp=555,channels=4,ch166=4,answers=2",
    "type=NVR,name=Recorder,ip=10.78.1.9,http=80,rtsp=554,channels=16",
    "type=DECODER,name=Wall,ip=10.78.1.100,http=81,rtsp=1554",
    "type=ROUTER,name=Unknown,ip=10.78.1.23",
]
LISTED = 4


def main():
    args = namespace_test_arguments("window namespace test", "--test", "--artifacts")
    if not shutil.which("Xvfb"):
        print("SKIP: Xvfb is not installed")
        return SKIP_CODE
    os.makedirs(args.artifacts, exist_ok=True)
    screenshot = os.path.join(args.artifacts, "window.png")
    changing = os.path.join(args.artifacts, "window-changing-to.png")

    with Topology("win") as t:
        tool, device_host = t.lan(tool=[f"{TOOL}/24"], dev=[f"{DEVICE_HOST}/24"])

        devsim = start_devsim(device_host, os.path.join(args.bin, "vorlisk-devsim"), DEVICES)
        display = start_xvfb(tool)

        with tempfile.TemporaryDirectory(prefix="vorlisk-window-") as runtime_dir:
            env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb",
                       VORLISK_E2E_DEVICES=str(LISTED), VORLISK_E2E_OLD_IP=OLD_IP,
                       VORLISK_E2E_NEW_IP=NEW_IP, VORLISK_E2E_MASK=MASK,
                       VORLISK_E2E_GATEWAY=GATEWAY, VORLISK_E2E_SCREENSHOT=screenshot,
                       VORLISK_E2E_CHANGING_SCREENSHOT=changing,
                       XDG_RUNTIME_DIR=runtime_dir, XDG_CONFIG_HOME=runtime_dir)
            result = tool.run([args.test], timeout=120, env=env)
        print(result.stdout, result.stderr, sep="\n")
        changed = devsim.wait_for(lambda line: line.startswith(f"change old={OLD_IP}"), 5)
        print("devsim:", changed)
        if result.returncode != 0:
            return 1
        if changed != (f"change old={OLD_IP} ip={NEW_IP} mask={MASK} "
                       f"gateway={GATEWAY} dns={DNS} dhcp=0"):
            print("FAIL: the device did not log the expected change")
            return 1
    print(f"passed; screenshots in {screenshot} and {changing}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
