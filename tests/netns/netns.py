# SPDX-License-Identifier: MIT
"""Throw-away network topologies for integration tests.

Every host is a network namespace; segments are bridges inside a namespace of their own, so the
machine's own namespace is never touched. Everything is removed on exit, also after a failure.
Needs root: call require_root() first, which exits with SKIP_CODE (a CTest skip) otherwise.
"""
import argparse
import atexit
import os
import signal
import subprocess
import sys
import threading
import time

SKIP_CODE = 77

failures = []


def check(condition, message):
    """Records a failed expectation and goes on, so that one run reports every failure."""
    if not condition:
        failures.append(message)
        print("FAIL:", message)
    return condition


def outcome(name):
    """The exit code for the checks so far, after a closing line."""
    print(f"{name}: {len(failures)} check(s) failed" if failures else f"{name}: passed")
    return 1 if failures else 0


def require_root(what="network namespace test"):
    if os.geteuid() != 0:
        print(f"SKIP: {what} needs root to create network namespaces (CI runs it as root)")
        sys.exit(SKIP_CODE)


def namespace_test_arguments(what, *options, description=None):
    """The test's required options, --bin (the programs' folder) and `options`, once
    require_root(what) has let it run."""
    parser = argparse.ArgumentParser(description=description)
    for option in ("--bin",) + options:
        parser.add_argument(option, required=True)
    args = parser.parse_args()
    require_root(what)
    return args


def _ip(*args, netns=None, check=True):
    command = ["ip"] + (["-n", netns] if netns else []) + list(args)
    return subprocess.run(command, check=check, capture_output=True, text=True, timeout=30)


class Host:
    def __init__(self, topology, name):
        self.topology = topology
        self.name = name
        self.links = 0

    def command(self, argv):
        return ["ip", "netns", "exec", self.name] + list(argv)

    def popen(self, argv, **kwargs):
        kwargs.setdefault("stdout", subprocess.PIPE)
        kwargs.setdefault("stderr", subprocess.PIPE)
        kwargs.setdefault("text", True)
        process = subprocess.Popen(self.command(argv), start_new_session=True, **kwargs)
        self.topology._processes.append(process)
        return process

    def run(self, argv, timeout=60, check=False, **kwargs):
        return subprocess.run(self.command(argv), capture_output=True, text=True,
                              timeout=timeout, check=check, **kwargs)


class Topology:
    """with Topology("disc") as t: sw = t.segment("a"); h = t.host("tool"); t.link(h, sw, "10.1.0.1/24")"""

    def __init__(self, tag):
        self.prefix = f"vk{tag[:6]}{os.getpid() % 100000}"
        self.switch = f"{self.prefix}-sw"
        self._namespaces = []
        self._processes = []
        self._segments = 0
        self._links = 0

    def __enter__(self):
        atexit.register(self.close)
        for sig in (signal.SIGTERM, signal.SIGINT):
            signal.signal(sig, self._on_signal)
        self._add_namespace(self.switch)
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def _on_signal(self, signum, frame):
        self.close()
        sys.exit(128 + signum)

    def _add_namespace(self, name):
        _ip("netns", "add", name)
        self._namespaces.append(name)
        _ip("link", "set", "lo", "up", netns=name)

    def segment(self, label):
        """A bridge (one Ethernet segment)."""
        self._segments += 1
        bridge = f"br{self._segments}"
        _ip("link", "add", bridge, "type", "bridge", netns=self.switch)
        _ip("link", "set", bridge, "up", netns=self.switch)
        return bridge

    def lan(self, **hosts):
        """One segment and a host on it per keyword, label=[CIDR addresses]; returns the hosts."""
        segment = self.segment("lan")
        made = [self.host(label) for label in hosts]
        for host, addresses in zip(made, hosts.values()):
            self.link(host, segment, *addresses)
        return made

    def host(self, label):
        name = f"{self.prefix}-{label}"
        self._add_namespace(name)
        return Host(self, name)

    def link(self, host, segment, *addresses):
        """Connects host to segment with a new interface carrying the given CIDR addresses."""
        host.links += 1
        inside = f"eth{host.links - 1}"
        self._links += 1
        outside = f"veth{self._links}"
        _ip("link", "add", outside, "type", "veth", "peer", "name", inside, netns=self.switch)
        _ip("link", "set", inside, "netns", host.name, netns=self.switch)
        _ip("link", "set", outside, "master", segment, netns=self.switch)
        _ip("link", "set", outside, "up", netns=self.switch)
        for address in addresses:
            _ip("addr", "add", address, "dev", inside, netns=host.name)
        _ip("link", "set", inside, "up", netns=host.name)
        return inside

    def close(self):
        for process in self._processes:
            if process.poll() is None:
                try:
                    os.killpg(process.pid, signal.SIGTERM)
                    process.wait(timeout=3)
                except (ProcessLookupError, subprocess.TimeoutExpired):
                    try:
                        os.killpg(process.pid, signal.SIGKILL)
                    except ProcessLookupError:
                        pass
        self._processes.clear()
        for name in reversed(self._namespaces):
            _ip("netns", "del", name, check=False)
        self._namespaces.clear()


class Lines:
    """Collects a process's stdout lines on a thread, so tests can wait for one without blocking."""

    def __init__(self, process):
        self.process = process
        self.lines = []
        self._changed = threading.Condition()
        self._thread = threading.Thread(target=self._read, daemon=True)
        self._thread.start()

    def _read(self):
        for line in self.process.stdout:
            with self._changed:
                self.lines.append(line.rstrip("\n"))
                self._changed.notify_all()
        with self._changed:
            self._changed.notify_all()

    def wait_for(self, predicate, timeout=10.0, start=0):
        """First line at index >= start satisfying predicate, or None after timeout seconds."""
        deadline = time.monotonic() + timeout
        with self._changed:
            while True:
                for line in self.lines[start:]:
                    if predicate(line):
                        return line
                left = deadline - time.monotonic()
                if left <= 0 or (not self._thread.is_alive() and self.process.poll() is not None):
                    return None
                self._changed.wait(timeout=min(left, 0.2))

    def snapshot(self):
        with self._changed:
            return list(self.lines)


def start_ready(host, argv, what, timeout=10):
    """Starts argv on host and waits for its "ready" line; ends the test when none comes."""
    lines = Lines(host.popen(argv))
    if not lines.wait_for(lambda l: l.startswith("ready"), timeout=timeout):
        sys.exit(f"{what} did not start in {host.name}: {lines.snapshot()}")
    return lines


def start_devsim(host, binary, devices):
    """devsim on host without its web server, simulating each of the device specifications."""
    argv = [binary, "--no-http"]
    for device in devices:
        argv += ["--device", device]
    return start_ready(host, argv, "devsim")


def start_xvfb(host, screen="800x700x24"):
    """An X server for clients in host's namespace; returns its DISPLAY, ends the test when it
    fails.

    The server runs in the machine's own namespace (it listens on no network, only on its
    socket under /tmp/.X11-unix, which clients in every namespace reach). Servers started in
    namespaces of their own would each find display :0 free, since their abstract sockets do
    not see each other, and replace each other's socket file."""
    server = subprocess.Popen(["Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-screen", "0",
                               screen], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              text=True, start_new_session=True)
    host.topology._processes.append(server)
    xvfb = Lines(server)
    display = xvfb.wait_for(lambda line: line.strip().isdigit(), timeout=15)
    if display is None:
        sys.exit("Xvfb did not start")
    return f":{display.strip()}"
