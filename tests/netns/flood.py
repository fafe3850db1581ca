# SPDX-License-Identifier: MIT
"""The flood scenario shared by the flood test and the benchmark: one hostile host sending
100,000 distinct valid replies at a fixed rate, plus 100 simulated devices, on one segment."""
import json
import os
import re
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from netns import Topology, start_ready  # noqa: E402

TOOL, DEVSIM, FLOODER = "10.79.0.1/16", "10.79.0.10/16", "10.79.0.20/16"
REAL_DEVICES = 100
FLOOD_COUNT = 100000
FLOOD_RATE = 50000


def real_device_ips():
    return [f"10.79.1.{i + 1}" for i in range(REAL_DEVICES)]


def write_devices(directory):
    path = os.path.join(directory, "devices.txt")
    with open(path, "w") as out:
        for i, ip in enumerate(real_device_ips()):
            out.write(f"type=IPCAMERA,name=Real{i},ip={ip},mac=02:00:00:00:01:{i:02x}\n")
    return path


PEAK_MARK = "vorlisk-flood-peak-kib="


def run_measured(host, argv, directory):
    """Runs argv in host; returns (exit code, wall seconds, peak RSS in MiB, stdout, stderr).

    The peak comes from GNU time, a small parent: a child forked from this Python process would
    count this process's own memory as its peak until it runs the command."""
    with open(os.path.join(directory, "out"), "w+") as out, \
            open(os.path.join(directory, "err"), "w+") as err:
        start = time.monotonic()
        code = subprocess.run(host.command(["/usr/bin/time", "-f", PEAK_MARK + "%M"] + argv),
                              stdout=out, stderr=err, timeout=120).returncode
        wall = time.monotonic() - start
        out.seek(0)
        err.seek(0)
        lines = err.read().splitlines()
        peaks = [int(line[len(PEAK_MARK):]) for line in lines if line.startswith(PEAK_MARK)]
        stderr = "\n".join(line for line in lines if not line.startswith(PEAK_MARK))
        return code, wall, (peaks[-1] / 1024 if peaks else float("nan")), out.read(), stderr


def run(binaries, wait_ms):
    """One search under the flood. Returns a dict of figures."""
    here = os.path.dirname(os.path.abspath(__file__))
    cli = os.path.join(binaries, "vorlisk-cli")
    devsim = os.path.join(binaries, "vorlisk-devsim")
    with tempfile.TemporaryDirectory() as directory, Topology("flood") as t:
        tool, devices, flooder = t.lan(tool=[TOOL], dev=[DEVSIM], flood=[FLOODER])
        start_ready(devices, [devsim, "--no-http", "--devices", write_devices(directory)],
                    "devsim", timeout=20)
        flood = start_ready(flooder, [sys.executable, os.path.join(here, "reply_flooder.py"),
                                      "--count", str(FLOOD_COUNT), "--rate", str(FLOOD_RATE)],
                            "flooder", timeout=20)
        code, wall, peak_mib, out, err = run_measured(
            tool, [cli, "search", "--format", "json", "--wait-ms", str(wait_ms)], directory)
        flooded = flood.wait_for(lambda l: l.startswith("flooded"), timeout=40)
        listed = json.loads(out) if code == 0 and out else []
        ips = {device["ip"] for device in listed}
        left_out = re.search(r"(\d+) devices left out", err)
        return {
            "exit": code,
            "stderr": err,
            "wall_ms": wall * 1000,
            "past_deadline_ms": wall * 1000 - wait_ms,
            "peak_mib": peak_mib,
            "rows": len(listed),
            "real_found": sum(ip in ips for ip in real_device_ips()),
            "left_out": int(left_out.group(1)) if left_out else 0,
            "flooded": flooded,
        }
