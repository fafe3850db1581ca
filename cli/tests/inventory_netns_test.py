#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""vorlisk-cli inventory against devsim in a namespace pair: one search, then each device's
firmware version or the reason none came (a device that answers, one that refuses the
connection, one that never answers, one that refuses the credentials), in JSON, CSV and the
table; exit 1 while any query failed, 0 once every device answers, 2 for usage errors."""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "netns"))
from netns import Topology, check, namespace_test_arguments, outcome, start_ready  # noqa: E402

TOOL = "10.77.0.1"
GOOD, REFUSING, SILENT, LOCKED, SECOND = (f"10.77.0.{n}" for n in (2, 3, 4, 5, 6))
SEARCH_KEYS = ["index", "model", "name", "ip", "http_port", "rtsp_port", "mac", "channels",
               "flag", "tag", "interface", "on_interface_subnet"]

# (device settings, the outcome text inventory gives for it)
DEVICES = {
    GOOD: ("http=80,firmware=V2.4.1 build 20261201,mac=00:12:34:00:00:02", "ok"),
    REFUSING: ("http=8082,web_fault=refuse,mac=00:12:34:00:00:03",
               "the device cannot be reached (connection refused or no route)"),
    SILENT: ("http=8081,web_fault=silent,mac=00:12:34:00:00:04",
             "the device did not answer in time"),
    LOCKED: ("http=8083,user=installer,password=other,mac=00:12:34:00:00:05",
             "the device refused the HTTP user name or password"),
    SECOND: ("http=8080,firmware=V3.0,mac=00:12:34:00:00:06", "ok"),
}


def start_devices(host, devsim, addresses):
    argv = [devsim]
    for ip in addresses:
        argv += ["--device", f"ip={ip},{DEVICES[ip][0]}"]
    return start_ready(host, argv, "devsim")


def main():
    args = namespace_test_arguments("inventory namespace test")
    cli = os.path.join(args.bin, "vorlisk-cli")
    devsim = os.path.join(args.bin, "vorlisk-devsim")

    with Topology("inv") as topology:
        tool, device_host = topology.lan(tool=[TOOL + "/24"],
                                         dev=[f"{ip}/24" for ip in DEVICES])
        log = start_devices(device_host, devsim, list(DEVICES))

        def inventory(*extra):
            return tool.run([cli, "inventory", "--wait-ms", "3000", "--timeout-ms", "500",
                             *extra], timeout=60)

        for parallel in ("8", "1"):
            result = inventory("--format", "json", "--parallel", parallel)
            check(result.returncode == 1,
                  f"--parallel {parallel}: a failed query exits 1: rc={result.returncode} "
                  f"err={result.stderr!r}")
            try:
                rows = json.loads(result.stdout)
            except json.JSONDecodeError:
                check(False, f"not JSON: {result.stdout!r}")
                continue
            by_ip = {row["ip"]: row for row in rows}
            check(sorted(by_ip) == sorted(DEVICES), f"devices listed: {sorted(by_ip)}")
            for ip, (settings, expected) in DEVICES.items():
                row = by_ip.get(ip, {})
                check(row.get("firmware_outcome") == expected,
                      f"{ip} ({settings}): outcome {row.get('firmware_outcome')!r}")
                version = settings.split("firmware=")[1].split(",")[0] if expected == "ok" \
                    else ""
                check(row.get("firmware") == version, f"{ip}: firmware {row.get('firmware')!r}")
                check(list(row)[:len(SEARCH_KEYS)] == SEARCH_KEYS and
                      list(row)[len(SEARCH_KEYS):len(SEARCH_KEYS) + 2] ==
                      ["firmware", "firmware_outcome"], f"{ip}: keys {list(row)}")
            check(f"/vb.htm?paratest=firmwareversion" in "\n".join(log.snapshot()),
                  "devsim saw no firmware query")

        result = inventory("--format", "csv")
        header = result.stdout.splitlines()[0] if result.stdout else ""
        check(header == ",".join(SEARCH_KEYS + ["firmware", "firmware_outcome"]),
              f"CSV header: {header!r}")
        result = inventory()
        check("Firmware outcome" in result.stdout and "V3.0" in result.stdout,
              f"table: {result.stdout!r}")

        # Only devices that answer: every query answered, exit 0.
        log.process.terminate()
        log.process.wait(timeout=10)
        start_devices(device_host, devsim, [GOOD, SECOND])
        result = inventory("--format", "json", "--until-idle", "200")
        rows = json.loads(result.stdout or "[]")
        check(result.returncode == 0 and len(rows) == 2 and
              all(row["firmware_outcome"] == "ok" for row in rows),
              f"all answer: rc={result.returncode} out={result.stdout!r}")

        for extra in (["--parallel", "0"], ["--parallel", "65"], ["--until-idle", "0"],
                      ["--format", "xml"], ["--timeout-ms", "x"], ["--port", "80"],
                      ["10.77.0.2"]):
            result = tool.run([cli, "inventory", *extra], timeout=30)
            check(result.returncode == 2 and result.stdout == "",
                  f"{extra}: rc={result.returncode} out={result.stdout!r}")

    return outcome("inventory namespace test")


if __name__ == "__main__":
    sys.exit(main())
