#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The device list against simulated devices: two devices answer at one address with different
MACs (one marked row, a conflict in the status line), and the window's CSV and JSON exports hold
the same devices as `vorlisk-cli search` prints in the same topology, with the window's
`firmware` column more (empty: no version was read). Under Xvfb when it is
installed (with a screenshot of the marked row and the status line), offscreen otherwise."""
import json
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "tests", "netns"))
from netns import (  # noqa: E402
    Topology, check, namespace_test_arguments, outcome, start_devsim, start_xvfb)

TOOL, DEVICE_HOST = "10.79.1.1", "10.79.1.10"
CONFLICT_IP = "10.79.1.30"
MACS = ["00:11:22:33:44:A1", "00:11:22:33:44:B2"]
DEVICES = [
    f"type=IPCAMERA,name=Front,ip={CONFLICT_IP},mac={MACS[0]}",
    f"type=IPCAMERA,name=Twin,ip={CONFLICT_IP},mac={MACS[1]}",
    "type=NVR,name=Recorder,ip=10.79.1.31,mac=00:11:22:33:44:C3,channels=16",
    "type=DVS,name=Gate east,ip=10.79.1.32,mac=00:11:22:33:44:D4,http=8080",
]
LISTED = 3


def without_index_csv(text):
    """CSV lines with the Index field left out, as a set: the two searches may list in another
    order."""
    lines = text.splitlines()
    return lines[0], sorted(line.split(",", 1)[1] for line in lines[1:])


def without_firmware_csv(text):
    """The window's CSV without its last column, `firmware`, which must be empty."""
    lines = text.splitlines()
    check(lines[0].endswith(",firmware") and all(line.endswith(",") for line in lines[1:]),
          f"the window's CSV has no empty firmware column at its end:\n{text}")
    return "\n".join(line.rsplit(",", 1)[0] for line in lines) + "\n"


def without_firmware_json(text):
    """The window's JSON without its `firmware` members, which must be empty."""
    devices = json.loads(text)
    check(all(device.pop("firmware", None) == "" for device in devices),
          f"the window's JSON has no empty firmware member in each device:\n{text}")
    return json.dumps(devices)


def without_index_json(text):
    devices = json.loads(text)
    for device in devices:
        device.pop("index")
        device["other_macs"] = sorted(device["other_macs"])
    return sorted(devices, key=lambda device: device["ip"])


def main():
    args = namespace_test_arguments("device list namespace test", "--test", "--artifacts")

    with tempfile.TemporaryDirectory(prefix="vorlisk-list-") as scratch, \
            Topology("lst") as t:
        tool, device_host = t.lan(tool=[f"{TOOL}/24"], dev=[f"{DEVICE_HOST}/24"])
        start_devsim(device_host, os.path.join(args.bin, "vorlisk-devsim"), DEVICES)

        exports = {kind: os.path.join(scratch, f"devices.{kind}") for kind in ("csv", "json")}
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        if shutil.which("Xvfb"):
            display = start_xvfb(tool)
            os.makedirs(args.artifacts, exist_ok=True)
            env.update(DISPLAY=display, QT_QPA_PLATFORM="xcb",
                       VORLISK_E2E_SCREENSHOT=os.path.join(args.artifacts, "device_list.png"))
        env.update(XDG_RUNTIME_DIR=scratch,
                   XDG_CONFIG_HOME=scratch, VORLISK_E2E_DEVICES=str(LISTED),
                   VORLISK_E2E_CONFLICT_IP=CONFLICT_IP, VORLISK_E2E_CONFLICT_MACS=",".join(MACS),
                   VORLISK_E2E_EXPORT_CSV=exports["csv"], VORLISK_E2E_EXPORT_JSON=exports["json"])
        result = tool.run([args.test], timeout=60, env=env)
        print(result.stdout, result.stderr, sep="\n")
        if not check(result.returncode == 0, "the window test failed"):
            return outcome("device list namespace test")

        cli = os.path.join(args.bin, "vorlisk-cli")
        searches = {kind: tool.run([cli, "search", "--format", kind, "--wait-ms", "1500"],
                                   timeout=30) for kind in ("csv", "json")}
        with open(exports["csv"]) as csv_file, open(exports["json"]) as json_file:
            window_csv, window_json = csv_file.read(), json_file.read()
        window_csv, window_json = without_firmware_csv(window_csv), without_firmware_json(window_json)
        check(without_index_csv(window_csv) == without_index_csv(searches["csv"].stdout),
              f"CSV differs:\n{window_csv}\n{searches['csv'].stdout}")
        check(without_index_json(window_json) == without_index_json(searches["json"].stdout),
              f"JSON differs:\n{window_json}\n{searches['json'].stdout}")
        conflict = [d for d in json.loads(window_json) if d["ip"] == CONFLICT_IP]
        check(len(conflict) == 1 and conflict[0]["other_mac_count"] == 1, f"{conflict}")
        check(f"{CONFLICT_IP}" in searches["json"].stderr, "the CLI warned of no conflict: "
              + searches["json"].stderr)
    return outcome("device list namespace test")


if __name__ == "__main__":
    sys.exit(main())
