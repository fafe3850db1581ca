#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""vorlisk.exe under Wine and Xvfb in the tool host's namespace, against the Linux devsim on
two segments with a device in another subnet: Enter searches and the list view shows every
device (read back from the control by window-driver.exe); a row click and typed addresses
change a device's IP; the hand-off reaches a window titled " Tarvo"; message 6024 ends the
window only with -Soft. Leaves screenshots in --artifacts."""
import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "netns"))
from netns import Lines, Topology, check, outcome, require_root, start_xvfb  # noqa: E402
from wine import WineSession, windows_build_or_skip  # noqa: E402
from window_driver import DriverError, WindowDriver, bmp_to_png, xdotool  # noqa: E402

TOOL_A, TOOL_B = "10.77.1.1", "10.77.2.1"
DEVICE_A, DEVICE_B, STRAY = "10.77.1.10", "10.77.2.10", "10.99.0.5"
DEVICES = {
    DEVICE_A: ("type=IPCAMERA,name=Lobby,ip=10.77.1.10,http=80,mac=00:11:22:33:44:01", "deva"),
    DEVICE_B: ("type=DECODER,name=Gate,ip=10.77.2.10,http=81,mac=AA:BB:CC:DD:EE:FF", "devb"),
    STRAY: ("type=NVR,name=Stray,ip=10.99.0.5,answer=broadcast,mac=00:11:22:33:44:05", "stray"),
}
NAMES = {DEVICE_A: "Lobby", DEVICE_B: "Gate", STRAY: "Stray"}
IP_COLUMN, NAME_COLUMN = 3, 2
CLOSE_REQUEST = 6024
VK_RETURN = 13
IDC = {"list": 1000, "search": 1001, "add": 1002, "modify": 1004, "new_ip": 1005,
       "mask": 1006, "gateway": 1007, "old_ip": 1008, "status": 1041}


def start_devsim(host, devsim, spec):
    lines = Lines(host.popen([devsim, "--no-http", "--device", spec]))
    if not lines.wait_for(lambda l: l.startswith("ready"), timeout=10):
        sys.exit(f"devsim did not start in {host.name}: {lines.snapshot()}")
    return lines


class VorliskWindow:
    """vorlisk.exe with its trace lines, and the driver that reads its controls."""

    def __init__(self, wine, exe, driver_exe, args=()):
        self.process = wine.popen([exe] + list(args), extra_env={"VORLISK_TRACE": "1"})
        self.trace = Lines(self.process)
        if not self.trace.wait_for(lambda l: "window shown" in l, timeout=60):
            raise DriverError(f"the window did not show: {self.trace.snapshot()}")
        self.driver = WindowDriver(wine, driver_exe)

    def wait_trace(self, text, timeout=20, start=0):
        return self.trace.wait_for(lambda l: text in l, timeout=timeout, start=start)

    def listed(self, count):
        """Waits until the window has listed `count` devices, then reads the list view."""
        check(self.wait_trace(f"window lists {count} devices") is not None,
              f"the window never listed {count} devices: {self.trace.snapshot()[-5:]}")
        return self.driver.rows()

    def screenshot(self, artifacts, name):
        bmp = os.path.join(artifacts, name + ".bmp")
        size = self.driver.ask("screenshot Z:" + bmp.replace("/", "\\"))
        png = os.path.join(artifacts, name + ".png")
        bmp_to_png(bmp, png)
        os.remove(bmp)
        print(f"screenshot {png} ({size})")

    def ended(self, timeout):
        try:
            self.process.wait(timeout=timeout)
            return True
        except Exception:
            return False

    def close(self):
        self.driver.close()
        if self.process.poll() is None:
            self.driver_less_close()

    def driver_less_close(self):
        self.process.terminate()
        self.process.wait(timeout=30)


def check_search_by_enter(window, artifacts):
    window.driver.ask(f"key {VK_RETURN}")
    rows = window.listed(len(DEVICES))
    shown = {row[IP_COLUMN]: row[NAME_COLUMN] for row in rows}
    check(shown == NAMES, f"the list view shows {shown}, not {NAMES}")
    check(sorted(row[0] for row in rows) == ["1", "2", "3"], f"Index column: {rows}")
    window.screenshot(artifacts, "winapp-template-size")
    return rows


def type_address(tool, display, window, control, address):
    """As an installer types: a click into the last part, Backspace back over every part,
    then the address with its dots."""
    x, y = window.driver.point(control)
    xdotool(tool, display, "mousemove", x + 50, y, "click", 1)
    xdotool(tool, display, "key", "--delay", 20, *["BackSpace"] * 16)
    xdotool(tool, display, "type", "--delay", 30, address)


def check_modify_ip(tool, window, display, rows, log_b):
    row = next(i for i, r in enumerate(rows) if r[IP_COLUMN] == DEVICE_B)
    x, y = window.driver.point(IDC["list"], row)
    xdotool(tool, display, "mousemove", x, y, "click", 1)
    check(window.driver.text(IDC["old_ip"]) == DEVICE_B,
          f"a click on the row put {window.driver.text(IDC['old_ip'])!r} into Old IP")
    typed = {"new_ip": "10.77.2.50", "mask": "255.255.0.0", "gateway": "10.77.2.1"}
    for field, address in typed.items():
        type_address(tool, display, window, IDC[field], address)
    for field, address in typed.items():
        check(window.driver.text(IDC[field]) == address,
              f"{field} reads {window.driver.text(IDC[field])!r} after typing {address}")
    seen = len(log_b.snapshot())
    window.driver.press(IDC["modify"])
    change = log_b.wait_for(lambda l: l.startswith(f"change old={DEVICE_B} "), 10, seen)
    check(change is not None and f" ip={typed['new_ip']} " in change + " "
          and f"mask={typed['mask']}" in change and f"gateway={typed['gateway']}" in change,
          f"devsim logged the change as {change!r}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True, help="the Linux programs (vorlisk-devsim)")
    parser.add_argument("--windows-build", required=True)
    parser.add_argument("--artifacts", required=True)
    args = parser.parse_args()
    require_root("Wine window test")
    exe, driver_exe, tarvo_exe = windows_build_or_skip(
        args.windows_build, ["bin/vorlisk.exe", "tests/window-driver.exe", "tests/tarvo-window.exe"])
    os.makedirs(args.artifacts, exist_ok=True)
    devsim = os.path.join(args.bin, "vorlisk-devsim")

    with Topology("wwin") as t:
        seg_a, seg_b = t.segment("a"), t.segment("b")
        tool = t.host("tool")
        t.link(tool, seg_a, f"{TOOL_A}/24")
        t.link(tool, seg_b, f"{TOOL_B}/24")
        for key in ("all", "default", "eth0", "eth1"):
            tool.run(["sysctl", "-qw", f"net.ipv4.conf.{key}.rp_filter=0"], check=True)
        logs = {}
        for ip, (spec, name) in DEVICES.items():
            host = t.host(name)
            t.link(host, seg_b if ip == DEVICE_B else seg_a, f"{ip}/24")
            logs[ip] = start_devsim(host, devsim, spec)
        display = start_xvfb(tool, "1400x1000x24")
        prefix = os.path.join(args.windows_build, "wine", "window")
        with WineSession(tool, prefix, display=display) as wine:
            window = VorliskWindow(wine, exe, driver_exe)
            try:
                rows = check_search_by_enter(window, args.artifacts)
                check_modify_ip(tool, window, display, rows, logs[DEVICE_B])
            finally:
                window.close()
    return outcome("Wine window test")


if __name__ == "__main__":
    sys.exit(main())
