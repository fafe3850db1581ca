#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Addresses that devices' IP texts name, read as a device reads them, are never planned again,
against devsim devices in a namespace pair: texts with blanks around them, leading zeros and a
trailing byte claim their address in `assign --dry-run`, stay no command target, and two texts
naming one address are marked as an IP conflict in the search."""
import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "netns"))
from netns import Topology, check, namespace_test_arguments, outcome, start_devsim  # noqa: E402

NET = "10.78.0"
TOOL, DEVSIM_HOST = f"{NET}.1", f"{NET}.2"
EXIT_FAILURE = 1
MAC = "00:11:22:33:44:"
# name -> (IP text as percent-encoded for devsim, as the search shows it, MAC)
DEVICES = {
    "door": ("10.78.0.60", "10.78.0.60", MAC + "60"),
    "gate": ("10.78.0.66", "10.78.0.66", MAC + "66"),
    "blank before": ("%2010.78.0.62", " 10.78.0.62", MAC + "62"),
    "blank after": ("10.78.0.63%20", "10.78.0.63 ", MAC + "63"),
    "zeros": ("010.078.000.061", "010.078.000.061", MAC + "61"),
    "trailing byte": ("10.78.0.64%FF", None, MAC + "64"),
    "plain twin": ("10.78.0.64", "10.78.0.64", MAC + "65"),
}


def main():
    args = namespace_test_arguments("named address namespace test")
    cli = os.path.join(args.bin, "vorlisk-cli")
    devsim = os.path.join(args.bin, "vorlisk-devsim")

    with Topology("named") as topology:
        tool, device_host = topology.lan(tool=[TOOL + "/24"], dev=[DEVSIM_HOST + "/24"])
        start_devsim(device_host, devsim, [f"type=IPCAMERA,name={name.replace(' ', '_')},"
                                           f"ip={ip},mac={mac}"
                                           for name, (ip, _, mac) in DEVICES.items()])

        def run(argv):
            return tool.run([cli] + argv, stdin=subprocess.DEVNULL, timeout=120)

        found = run(["search", "--format", "json", "--wait-ms", "1500", "--until-idle", "500"])
        rows = {row["mac"]: row for row in json.loads(found.stdout or "[]")}
        check(len(rows) == len(DEVICES), f"listed {sorted(rows)}: {found.stderr!r}")
        for name, (_, shown, mac) in DEVICES.items():
            row = rows.get(mac, {})
            if shown is not None:
                check(row.get("ip") == shown, f"{name}: IP text {row.get('ip')!r}")
            twin = {MAC + "64": [MAC + "65"], MAC + "65": [MAC + "64"]}.get(mac, [])
            check(row.get("other_macs") == twin, f"{name}: other MACs {row.get('other_macs')}")
        check(found.stderr.count("warning: IP conflict: 2 devices answer at ") == 2,
              f"both rows naming 10.78.0.64 are told as a conflict: {found.stderr!r}")

        plan = run(["assign", "--start", f"{NET}.61", "--dry-run", "--format", "json",
                    f"{NET}.60", f"{NET}.66", f"{NET}.64", f"{NET}.62"])
        entries = json.loads(plan.stdout or "null")
        check(plan.returncode == EXIT_FAILURE and entries is not None,
              f"dry run: rc={plan.returncode} out={plan.stdout!r} err={plan.stderr!r}")
        new_ips = [entry["new_ip"] for entry in entries or []]
        check(new_ips == [f"{NET}.65", f"{NET}.67", None, None],
              f"planned {new_ips}; err={plan.stderr!r}")
        for taken in (61, 62, 63, 64, 66):
            check(f"{NET}.{taken} passed over: listed" in plan.stderr,
                  f"{NET}.{taken} not passed over as listed: {plan.stderr!r}")
        reasons = [entry["skipped_reason"] for entry in entries or []]
        check(reasons[2:] == [f"IP conflict: 2 devices answer at {NET}.64", "not found"],
              f"skipped: {reasons}")

    return outcome("named address namespace test")


if __name__ == "__main__":
    sys.exit(main())
