# SPDX-License-Identifier: MIT
"""The flood scenario shared by the flood tests and the benchmark: one hostile host sending
100,000 distinct valid replies at a fixed rate, plus 100 simulated devices, on one segment."""
import contextlib
import json
import os
import re
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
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


MARK = "vorlisk-measured="


def run_measured(host, argv, directory, env=None):
    """Runs argv in host; returns a dict: exit, wall and cpu seconds, peak RSS in MiB, stdout,
    stderr.

    The figures come from GNU time, a small parent: a child forked from this Python process would
    count this process's own memory as its peak until it runs the command."""
    with open(os.path.join(directory, "out"), "w+") as out, \
            open(os.path.join(directory, "err"), "w+") as err:
        start = time.monotonic()
        code = subprocess.run(host.command(["/usr/bin/time", "-f", MARK + "%M %U %S"] + argv),
                              stdout=out, stderr=err, timeout=180, env=env).returncode
        wall = time.monotonic() - start
        out.seek(0)
        err.seek(0)
        lines = err.read().splitlines()
        marks = [line[len(MARK):].split() for line in lines if line.startswith(MARK)]
        peak, user, system = (int(marks[-1][0]), float(marks[-1][1]), float(marks[-1][2])) \
            if marks else (float("nan"),) * 3
        return {"exit": code, "wall": wall, "cpu": user + system, "peak_mib": peak / 1024,
                "stdout": out.read(),
                "stderr": "\n".join(line for line in lines if not line.startswith(MARK))}


@contextlib.contextmanager
def native(tool, cli):
    """How the scenario runs the CLI: (argv prefix, environment)."""
    yield [cli], None


def listed_ips(fmt, out):
    if fmt == "json":
        return [device["ip"] for device in json.loads(out)] if out else []
    return re.findall(r"\b(?:10\.79\.1|172\.\d+\.\d+)\.\d+\b", out)


def run(binaries, wait_ms, fmt="json", launcher=native, cli=None):
    """One search under the flood, with the CLI `cli` (default: the Linux one) started through
    `launcher(tool_host, cli)`. Returns a dict of figures."""
    cli = cli or os.path.join(binaries, "vorlisk-cli")
    devsim = os.path.join(binaries, "vorlisk-devsim")
    with tempfile.TemporaryDirectory() as directory, Topology("flood") as t:
        tool, devices, flooder = t.lan(tool=[TOOL], dev=[DEVSIM], flood=[FLOODER])
        start_ready(devices, [devsim, "--no-http", "--devices", write_devices(directory)],
                    "devsim", timeout=20)
        flood = start_ready(flooder, [sys.executable, os.path.join(HERE, "reply_flooder.py"),
                                      "--count", str(FLOOD_COUNT), "--rate", str(FLOOD_RATE)],
                            "flooder", timeout=20)
        # Last before the search: a launcher may start things that must not go idle first.
        with launcher(tool, cli) as (prefix, env):
            figures = run_measured(
                tool, prefix + ["search", "--format", fmt, "--wait-ms", str(wait_ms)], directory,
                env)
        flooded = flood.wait_for(lambda l: l.startswith("flooded"), timeout=40)
        err = figures["stderr"]
        ips = set(listed_ips(fmt, figures["stdout"]) if figures["exit"] == 0 else [])
        left_out = re.search(r"(\d+) devices left out", err)
        not_read = re.search(r"(\d+) replies not read", err)
        return dict(figures, **{
            "wall_ms": figures["wall"] * 1000,
            "past_deadline_ms": figures["wall"] * 1000 - wait_ms,
            "rows": len(ips),
            "real_found": sum(ip in ips for ip in real_device_ips()),
            "left_out": int(left_out.group(1)) if left_out else 0,
            "not_read": int(not_read.group(1)) if not_read else None,
            "flooded": flooded,
        })
