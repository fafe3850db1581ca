# SPDX-License-Identifier: MIT
"""The discovery bench's network: simulated devices on two segments, a tool host on both, and
one timed search by a given program."""
import contextlib
import os
import re
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import flood  # noqa: E402
from netns import Topology, start_ready  # noqa: E402

SEGMENTS = [("10.78.1.1", "10.78.1.10"), ("10.78.2.1", "10.78.2.10")]
TYPES = ["IPCAMERA", "DVS", "NVR", "DECODER"]


def write_devices(directory, segment, count):
    path = os.path.join(directory, f"segment{segment}.txt")
    with open(path, "w") as out:
        for i in range(count):
            n = segment * count + i
            out.write(f"type={TYPES[n % 4]},name=Bench{n},ip=10.{80 + segment}.{i // 250}."
                      f"{i % 250 + 1},mac=02:00:00:{segment:02x}:{i // 256:02x}:{i % 256:02x}\n")
    return path


# The search repeats its requests this long after the first round; answers to the repeat do
# not count for the listing time.
REPEAT_AFTER = 0.5


def first_round_last_sent(logs, marks):
    """When devsim sent its last answer to the first round of requests logged after `marks`."""
    answers = []  # (time the request arrived, time its last answer left)
    for log, mark in zip(logs, marks):
        arrived = None
        for line in log.snapshot()[mark:]:
            if m := re.search(r"^request kind=search .* t=([0-9.]+)", line):
                arrived = float(m.group(1))
            elif (m := re.search(r"^answered .* last_sent=([0-9.]+)", line)) and arrived:
                answers.append((arrived, float(m.group(1))))
    if not answers:
        sys.exit("devsim logged no answer")
    first = min(arrived for arrived, _ in answers)
    return max(sent for arrived, sent in answers if arrived < first + REPEAT_AFTER)


class Network:
    """devices split over the segments; `tool` is the host that searches, `logs` devsim's."""

    def __init__(self, topology, tool, logs, present, directory):
        self.topology, self.tool, self.logs = topology, tool, logs
        self.present, self.directory = present, directory

    def search(self, argv, env=None, timed=True):
        """Runs a search program that prints the CLI's --timing line; returns (found, seconds
        from its start to the last device listed, seconds to the last answer to the first round
        of requests, cpu seconds).
        With timed=False, only runs argv."""
        marks = [len(log.snapshot()) for log in self.logs]
        figures = flood.run_measured(self.tool, argv, self.directory, env)
        if not timed:
            return None
        timing = re.search(r"search_start=([0-9.]+) last_device=([0-9.]+) devices=(\d+)",
                           figures["stderr"])
        if figures["exit"] != 0 or not timing:
            sys.exit(f"search failed: {figures['exit']} {figures['stderr'][-400:]}")
        start, listed, found = (float(timing.group(1)), float(timing.group(2)),
                                int(timing.group(3)))
        sent = first_round_last_sent(self.logs, marks)
        return found, listed - start, sent - start, figures["cpu"]


@contextlib.contextmanager
def network(devices, binaries):
    devsim = os.path.join(binaries, "vorlisk-devsim")
    per_segment = devices // len(SEGMENTS)
    with tempfile.TemporaryDirectory() as directory, Topology("bench") as t:
        tool = t.host("tool")
        logs = []
        for index, (tool_address, device_address) in enumerate(SEGMENTS):
            segment = t.segment(f"s{index}")
            t.link(tool, segment, f"{tool_address}/24")
            host = t.host(f"dev{index}")
            t.link(host, segment, f"{device_address}/24")
            logs.append(start_ready(host, [devsim, "--no-http", "--devices",
                                           write_devices(directory, index, per_segment)],
                                    "devsim", timeout=60))
        yield Network(t, tool, logs, per_segment * len(SEGMENTS), directory)
