#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""`make demo`'s script, tools/vorlisk-demo, under an X server of its own: the window, run as
the user who asked through sudo, inside a demo network with a name of its own, lists the sample
devices (six rows: two factory-fresh cameras share one address); Modify IP moves one, and
firmware and ping of its new address then work; a second demo network beside it does not
collide, one that exists is refused, and a devsim that cannot start is reported; closing the
window removes the network."""
import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from netns import Lines, Topology, check, outcome, require_root, start_xvfb  # noqa: E402

TOOLS = os.path.join(HERE, "..", "..", "tools")
DEMO, NETWORK = os.path.join(TOOLS, "vorlisk-demo"), os.path.join(TOOLS, "demo-network.sh")
USER = 65534  # nobody: the user the window must run as
OLD_IP, NEW_IP, HTTP_PORT = "10.66.0.22", "10.66.0.42", "8022"


def network(*argv, **kwargs):
    return subprocess.run([NETWORK] + list(argv), capture_output=True, text=True, timeout=60,
                          **kwargs)


def demo_networks():
    listed = subprocess.run(["ip", "netns", "list"], capture_output=True, text=True).stdout
    return {line.split()[0] for line in listed.splitlines() if line.startswith("vorlisk-demo-")}


def uids(namespace):
    pids = subprocess.run(["ip", "netns", "pids", namespace], capture_output=True,
                          text=True).stdout.split()
    found = set()
    for pid in pids:
        with open(f"/proc/{pid}/status") as status:
            found |= {int(l.split()[1]) for l in status if l.startswith("Uid:")}
    return found


def check_up_refusals(bin_dir, name, scratch):
    second = network("up", "--bin", bin_dir)
    other = second.stdout.strip()
    check(second.returncode == 0 and other and other != name,
          f"a second demo network: {second.returncode} {other!r} {second.stderr}")
    if second.returncode == 0:
        network("down", "--name", other)
    again = network("up", "--bin", bin_dir, "--name", name)
    check(again.returncode != 0 and "exists already" in again.stderr,
          f"up over an existing network: {again.returncode} {again.stderr}")
    broken = os.path.join(scratch, "broken-devices.txt")
    with open(broken, "w") as file:
        file.write("ip=10.66.0.30,colour=blue\n")
    before = demo_networks()
    failed = network("up", "--bin", bin_dir, "--devices", broken)
    check(failed.returncode != 0 and "vorlisk-devsim did not start" in failed.stderr
          and "colour" in failed.stderr, f"up with a devsim that cannot start: "
                                         f"{failed.returncode} {failed.stderr}")
    check(demo_networks() == before, f"the failed up left {demo_networks() - before}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True)
    args = parser.parse_args()
    require_root("demo test")
    for tool in ("Xvfb", "setpriv"):
        if not shutil.which(tool):
            print(f"SKIP: {tool} is not installed")
            return 77
    bin_dir = os.path.abspath(args.bin)
    cli = os.path.join(bin_dir, "vorlisk-cli")

    with tempfile.TemporaryDirectory(prefix="vorlisk-demo-test-") as scratch, \
            Topology("demo") as t:
        display = start_xvfb(t.host("x"))
        os.chmod(scratch, 0o711)  # the user's folder inside must be reachable by the user
        home = os.path.join(scratch, "home")
        os.mkdir(home, 0o700)
        os.chown(home, USER, USER)
        env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", SUDO_UID=str(USER),
                   SUDO_GID=str(USER), XDG_CONFIG_HOME=home, XDG_RUNTIME_DIR=home)
        env.pop("WAYLAND_DISPLAY", None)
        demo = subprocess.Popen([DEMO, "--bin", bin_dir, "--", "vorlisk", "--search-on-start",
                                 "--row-timing"], env=env, stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, text=True, start_new_session=True)
        t._processes.append(demo)
        lines = Lines(demo)
        up = lines.wait_for(lambda l: l.startswith("Demo network "), 30)
        name = re.match(r"Demo network (vorlisk-demo-\w+) up", up or "")
        if not check(name, f"no demo network came up: {lines.snapshot()}"):
            return outcome("demo test")
        name = name.group(1)
        listed = lines.wait_for(lambda l: l.startswith("rows=6 "), 30)
        check(listed, f"the window did not list the six rows: {lines.snapshot()}")
        check(uids(name) == {USER}, f"the window runs as {uids(name)}, not {USER}")
        groups = network("run", "--name", name, "cat", "/proc/sys/net/ipv4/ping_group_range")
        check(groups.stdout.split() == ["0", "2147483647"], f"ping_group_range {groups.stdout!r}")

        moved = network("run", "--name", name, cli, "modify-ip", "--old", OLD_IP, "--new", NEW_IP,
                        "--yes")
        check(moved.returncode == 0, f"modify-ip: {moved.returncode} {moved.stderr}")
        # devsim answers a search only after the change before it, address included.
        search = network("run", "--name", name, cli, "search", "--format", "csv",
                         "--wait-ms", "1000")
        check(f",{NEW_IP},{HTTP_PORT}," in search.stdout, f"after the move: {search.stdout}")
        firmware = network("run", "--name", name, cli, "firmware", NEW_IP, "--port", HTTP_PORT)
        check(firmware.returncode == 0 and "V2.4.1" in firmware.stdout,
              f"firmware at the new address: {firmware.returncode} {firmware.stderr}")
        ping = network("run", "--name", name, "setpriv", f"--reuid={USER}", f"--regid={USER}",
                       "--clear-groups", cli, "ping", NEW_IP)
        check(ping.returncode == 1 and "existed" in ping.stdout,
              f"ping of the new address as the user: {ping.returncode} {ping.stdout}")

        check_up_refusals(bin_dir, name, scratch)

        # Closing the window ends the demo and removes its network.
        for pid in subprocess.run(["ip", "netns", "pids", name], capture_output=True,
                                  text=True).stdout.split():
            os.kill(int(pid), signal.SIGTERM)
        try:
            demo.wait(timeout=30)
        except subprocess.TimeoutExpired:
            check(False, "vorlisk-demo did not end with its window")
        check(not {name, f"{name}-devices"} & demo_networks(),
              f"the demo network stayed: {demo_networks()}")
        print("\n".join(lines.snapshot()))
    return outcome("demo test")


if __name__ == "__main__":
    sys.exit(main())
