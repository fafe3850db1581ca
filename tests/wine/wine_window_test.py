#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""vorlisk.exe under Wine and Xvfb in the tool host's namespace, against the Linux devsim on
two segments with a device in another subnet: Enter searches and the list view shows every
device (read back from the control by window-driver.exe), Enter on a button searches too and
Escape empties the filter; what is typed into an address field replaces it; the marks stay on
their rows and a resize leaves nothing behind (screenshots compared with a fresh paint); the
selection stays visible without the list's focus; a row click and typed addresses
change a device's IP; "Read firmware versions" fills the Firmware column; "Assign addresses…"
gives two selected devices new addresses from a start (a listed address passed over, a row in an
IP conflict left out with its reason), and "Assign as they come…" sets a factory-default device
and confirms it by its MAC; the row menu turns Auto refresh on: a refresh keeps the rows, a
device that comes is listed and one that goes stays listed as not answering; the hand-off
reaches a window titled " Tarvo" from the Add button, the row menu and Ctrl+Enter, also with a
config.ini that may not be read; message 6024 ends the window only with -Soft. Leaves
screenshots in --artifacts."""
import argparse
import csv
import functools
import glob
import io
import json
import random
import os
import signal
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "netns"))
from netns import Lines, Topology, check, outcome, require_root, start_xvfb  # noqa: E402
from wine import WineSession, windows_build_or_skip  # noqa: E402
from window_driver import DriverError, WindowDriver, bmp_to_png, xdotool  # noqa: E402

TOOL_A, TOOL_B = "10.77.1.1", "10.77.2.1"
DEVICE_A, DEVICE_B, STRAY = "10.77.1.10", "10.77.2.10", "10.99.0.5"
ABSENT = "10.77.1.99"
# The two with a web server take 256 KiB/s, so the upgrade's progress dialog is seen.
WEB = ",upgrade_rate=256,p2p_id=cam01,p2p_password=secret,p2p_server=p2p.test.net"
DEVICES = {
    DEVICE_A: ("type=IPCAMERA,name=Lobby,ip=10.77.1.10,http=80,mac=00:11:22:33:44:01" + WEB,
               "deva"),
    DEVICE_B: ("type=DECODER,name=Gate,ip=10.77.2.10,http=81,mac=AA:BB:CC:DD:EE:FF" + WEB,
               "devb"),
    STRAY: ("type=NVR,name=Stray,ip=10.99.0.5,answer=broadcast,mac=00:11:22:33:44:05", "stray"),
}
NAMES = {DEVICE_A: "Lobby", DEVICE_B: "Gate", STRAY: "Stray"}
IP_COLUMN, NAME_COLUMN, MAC_COLUMN, FIRMWARE_COLUMN = 3, 2, 6, 9
FIRMWARE_WIDTH = 110  # the Firmware column's own width at 96 DPI
CLOSE_REQUEST = 6024
VK_RETURN = 13
IDC = {"list": 1000, "search": 1001, "add": 1002, "modify": 1004, "new_ip": 1005,
       "mask": 1006, "gateway": 1007, "old_ip": 1008, "ping": 1010, "add_file": 1017,
       "package": 1020, "upgrade": 1021, "firmware": 1026, "firmware_get": 1027,
       "p2p_user": 1029, "p2p_save": 1030, "p2p_password": 1032, "p2p_server": 1034,
       "p2p_get": 1036, "dns": 1019, "filter": 1040, "status": 1041}
FIRMWARE = "V2.4.1 build 20261201"
UPGRADED = "The upgrade file upload successful, equipment upgrading ... ..."
TAKEN = "Warnning!! This IP address is  existed!"
AVAILABLE = "This IP address is available!"
VK_CONTROL, VK_SHIFT, VK_S, VK_C, VK_A, VK_UP, VK_OEM_COMMA = 17, 16, 83, 67, 65, 38, 188
# Answers at DEVICE_A's address with another MAC: the list marks that row as an IP conflict.
TWIN = ("type=IPCAMERA,name=Twin,ip=10.77.1.10,mac=00:11:22:33:44:77", "10.77.1.11")
CONFLICT_MARK, OTHER_NETWORK_MARK, NO_MARK = "0", "1", "-2"  # the last: I_IMAGENONE
MODIFIED_B = "10.77.2.50"  # where check_modify_ip puts device B
# The assign forms' control ids (winapp/assign_form.h) and their title.
ASSIGN_IDC = {"factory": 201, "start": 202, "step": 203, "preview": 211, "passed": 212,
              "summary": 213, "waiting": 221, "done": 222}
ASSIGN_TITLE, AS_THEY_COME_TITLE, IDOK, IDCANCEL = "Assign addresses", "Assign as they come", 1, 2
# A factory-default device connected for "Assign as they come", and its host's address.
FACTORY_IP, FACTORY_START = "192.168.0.100", "10.77.2.70"
FACTORY = (f"type=IPCAMERA,name=Fresh,ip={FACTORY_IP},mac=00:11:22:33:44:60", "10.77.2.7")
# Takes a web request and never answers.
QUIET = ("type=IPCAMERA,name=Quiet,ip=10.77.1.30,http=80,mac=00:11:22:33:44:30,web_fault=silent",
         "10.77.1.30")
IDC_OPEN_WEB = 1003  # hidden; its command opens the selected rows' web pages
# Comes while the list refreshes itself, then goes away.
LATE = ("type=IPCAMERA,name=Late,ip=10.77.1.20,mac=00:11:22:33:44:20", "10.77.1.20")


def start_devsim(host, devsim, device_text):
    web = [] if "http=" in device_text else ["--no-http"]
    lines = Lines(host.popen([devsim] + web + ["--device", device_text]))
    if not lines.wait_for(lambda l: l.startswith("ready"), timeout=10):
        sys.exit(f"devsim did not start in {host.name}: {lines.snapshot()}")
    return lines


class VorliskWindow:
    """vorlisk.exe with its trace lines, and the driver that reads its controls."""

    def __init__(self, wine, exe, driver_exe, args=(), cwd=None):
        """`cwd`: the working folder, where the window looks for the client's config.ini."""
        self.process = wine.popen([exe] + list(args), extra_env={"VORLISK_TRACE": "1"}, cwd=cwd)
        self.trace = Lines(self.process)
        if not self.trace.wait_for(lambda l: "window shown" in l, timeout=60):
            raise DriverError(f"the window did not show: {self.trace.snapshot()}")
        self.driver = WindowDriver(wine, driver_exe)

    def wait_trace(self, text, timeout=20, start=0):
        return self.trace.wait_for(lambda l: text in l, timeout=timeout, start=start)

    def mark(self):
        """Where the trace stands: a later wait looks only at lines after it."""
        return len(self.trace.snapshot())

    def after(self, text, mark, timeout=30):
        """The first trace line holding `text` after `mark`; a failed check when none comes."""
        line = self.wait_trace(text, timeout=timeout, start=mark)
        check(line is not None, f"the window never traced {text!r}: {self.trace.snapshot()[mark:][-5:]}")
        return line or ""

    def answer_box(self, mark, answer="ok", timeout=30):
        """Waits for the message box shown after `mark`; returns its text, answered."""
        if not self.after("window shows a dialog", mark, timeout):
            return ""
        title, text = self.driver.box(answer)
        check(title == "vorlisk", f"a message box titled {title!r}, not the application name")
        return text

    def click_rows(self, tool, display, ips):
        """Clicks the first row showing ips[0], Ctrl+clicks the others."""
        rows = self.driver.rows()
        for n, ip in enumerate(ips):
            row = next(i for i, r in enumerate(rows) if r[IP_COLUMN] == ip)
            x, y = self.driver.point(IDC["list"], row)
            keys = ["keydown", "ctrl"] if n else []
            xdotool(tool, display, *keys, "mousemove", x, y, "click", 1,
                    *(["keyup", "ctrl"] if n else []))

    def listed(self, count):
        """Waits until the window has listed `count` devices, then reads the list view."""
        check(self.wait_trace(f"window lists {count} devices") is not None,
              f"the window never listed {count} devices: {self.trace.snapshot()[-5:]}")
        return self.driver.rows()

    def screenshot(self, artifacts, name):
        return self._shoot(artifacts, name)[0]

    def picture(self, artifacts, name):
        """Screenshot `name`'s rows of pixels."""
        return self._shoot(artifacts, name)[1]

    def _shoot(self, artifacts, name):
        bmp = os.path.join(artifacts, name + ".bmp")
        size = self.driver.ask("screenshot " + windows_path(bmp))
        png = os.path.join(artifacts, name + ".png")
        bmp_to_png(bmp, png)
        rows = read_bmp(bmp)
        os.remove(bmp)
        print(f"screenshot {png} ({size})")
        return size, rows

    def ended(self, timeout):
        try:
            self.process.wait(timeout=timeout)
            return True
        except Exception:
            return False

    def close(self):
        """WM_CLOSE, as the system menu's Close sends it; the process then ends by itself."""
        if self.process.poll() is None:
            self.driver.ask("post 16 0 0")
            if not self.ended(timeout=30):
                check(False, "the window did not end on WM_CLOSE")
                self.process.terminate()
        self.driver.close()


VK_TAB, VK_ESCAPE = 9, 27
# Enter with the focus on each of these buttons (reached by Tab from the field before them)
# searches and presses none of them.
ENTER_ON_BUTTONS = (("dns", "modify"), ("package", "upgrade"), ("p2p_server", "p2p_save"))


def click_field(tool, display, window, control):
    """A click into the first part of an address field, or into an edit."""
    left, top, _, bottom = (int(v) for v in window.driver.ask(f"rect {control}").split())
    xdotool(tool, display, "mousemove", left + 6, (top + bottom) // 2, "click", 1)


def search_by_keys(tool, display, window, keys):
    """`keys` typed (xdotool key names), the last one Enter: the window searches, so every key
    before it has been taken by then."""
    mark = window.mark()
    xdotool(tool, display, "key", "--delay", 20, *keys)
    window.after(f"window lists {len(DEVICES)} devices", mark)
    return mark


def check_keys(tool, display, window, logs):
    """Enter searches wherever the focus is, on a button too, and presses nothing; Ctrl+Enter
    (the hand-off) does not search; Space presses the focused button; Escape empties the filter and leaves
    the window open."""
    for field, button in ENTER_ON_BUTTONS:
        seen = {ip: len(log.snapshot()) for ip, log in logs.items()}
        click_field(tool, display, window, IDC[field])
        mark = search_by_keys(tool, display, window, ["Tab", "Tab", "Return"])
        focus = int(window.driver.ask("focus"))
        check(focus == IDC[button], f"two Tabs after {field} reached {focus}, not {button}")
        check(not window.wait_trace("window shows a dialog", timeout=0, start=mark),
              f"Enter on {button} showed a dialog")
        changes = [l for ip, log in logs.items() for l in log.snapshot()[seen[ip]:]
                   if l.startswith("change ")]
        check(not changes, f"Enter on {button} sent {changes}")
    # Ctrl+Enter first, then Enter: one search.
    mark = search_by_keys(tool, display, window, ["ctrl+Return", "Return"])
    searches = [l for l in window.trace.snapshot()[mark:] if "window status: Searching" in l]
    check(len(searches) == 1, f"Ctrl+Enter and Enter started {len(searches)} searches")
    # Space on Ping, after Tab from DNS: the ping of New IP answers in a message box.
    window.driver.ask(f"address {IDC['new_ip']} {ABSENT}")
    click_field(tool, display, window, IDC["dns"])
    mark = window.mark()
    xdotool(tool, display, "key", "--delay", 20, "Tab", "space")
    text = window.answer_box(mark)
    check(text.startswith(AVAILABLE), f"Space on Ping gave {text!r}")
    # Escape in the filter empties it; the window stays.
    click_field(tool, display, window, IDC["filter"])
    xdotool(tool, display, "type", "--delay", 20, "Lobby")
    mark = search_by_keys(tool, display, window, ["Escape", "Escape", "Return"])
    check(window.driver.text(IDC["filter"]) == "", "Escape left the filter as "
          f"{window.driver.text(IDC['filter'])!r}")
    check(window.process.poll() is None, "Escape ended the window")


def check_typing_over_addresses(tool, display, window):
    """What is typed into an address field replaces what it showed: after a click into its first
    part, after Tab from the field before it, and in the parts it moves on to by itself after
    three digits or a dot."""
    cases = (("a click", "new_ip", [], "0.0.0.0", "10.77.0.123"),
             ("Tab", "old_ip", ["key", "Tab"], "10.77.0.21", "10.77.0.99"),
             ("three digits", "new_ip", [], "10.77.0.21", "224.1.1.1"))
    for how, clicked, before, shown, typed in cases:
        window.driver.ask(f"address {IDC['new_ip']} {shown}")
        click_field(tool, display, window, IDC[clicked])
        mark = window.mark()
        # Enter searches: every key before it has been taken once the list is there.
        if before:
            xdotool(tool, display, *before)
        xdotool(tool, display, "type", "--delay", 20, typed)
        xdotool(tool, display, "key", "Return")
        window.after(f"window lists {len(DEVICES)} devices", mark)
        got = window.driver.text(IDC["new_ip"])
        check(got == typed, f"typing {typed} over {shown} after {how} gave {got}")


def read_bmp(path):
    """The rows of a 24-bit bottom-up BMP, top row first, each as bytes."""
    with open(path, "rb") as f:
        data = f.read()
    offset, = struct.unpack_from("<I", data, 10)
    width, height = struct.unpack_from("<ii", data, 18)
    stride = (width * 3 + 3) & ~3
    return [data[offset + y * stride: offset + y * stride + width * 3]
            for y in range(height - 1, -1, -1)]


def differing_box(first, second):
    """The box (left, top, right, bottom) of the pixels that differ; None when none does."""
    rows = [y for y, (a, b) in enumerate(zip(first, second)) if a != b]
    if not rows and len(first) == len(second):
        return None
    columns = [x // 3 for y in rows for x in range(0, len(first[y]), 3)
               if first[y][x:x + 3] != second[y][x:x + 3]]
    return (min(columns, default=0), min(rows, default=0), max(columns, default=0),
            max(rows, default=0))


def check_same_after_repaint(tool, display, window, artifacts, name):
    """The window as it shows now is what a paint of every control from scratch shows: nothing
    left over from an earlier state (the test compares pixels; the list's texts read back
    cannot show a mark drawn on the wrong row)."""
    # The pointer on the status line: over no control that changes under it, and over the
    # window, which keeps the keyboard's focus (the X server's follows the pointer).
    xdotool(tool, display, "mousemove", *window.driver.point(IDC["status"]))
    window.driver.ask("settle")
    shown = window.picture(artifacts, name)
    window.driver.ask("repaint")
    fresh = window.picture(artifacts, name + "-repainted")
    box = differing_box(shown, fresh)
    check(box is None, f"{name}: pixels in {box} differ from a fresh paint of the window")


def click_header(window, column):
    """A click on the list's header item: the driver sends the header its button messages."""
    window.driver.ask(f"clickheader {column}")


def check_marks_stay(tool, display, window, artifacts):
    """The conflict and other-network marks stay on their rows through sorts (the name
    column up, then down, moves the marked rows to other places), a filter and a new
    search."""
    # A first full paint: Wine's address control draws its dots in another colour at its
    # first paint than at any later one.
    window.driver.ask("repaint")
    for direction in ("up", "down"):
        mark = window.mark()
        click_header(window, NAME_COLUMN)
        window.after(f"window sorts by column {NAME_COLUMN}", mark)
        arrow = window.driver.ask(f"header {NAME_COLUMN}").split(" ", 1)[0]
        check(arrow == direction, f"the name column's arrow is {arrow}, not {direction}")
        check_same_after_repaint(tool, display, window, artifacts, f"winapp-marks-sorted-{direction}")
    click_field(tool, display, window, IDC["filter"])
    mark = window.mark()
    xdotool(tool, display, "type", "--delay", 20, "a")
    window.after(" shown", mark)
    check_same_after_repaint(tool, display, window, artifacts, "winapp-marks-filtered")
    search_by_keys(tool, display, window, ["Escape", "Return"])
    check_same_after_repaint(tool, display, window, artifacts, "winapp-marks-searched")


def check_resize(tool, display, window, artifacts):
    """Grown and shrunk back, the window shows every caption, field and button whole."""
    size = window.driver.ask("screenshot " + windows_path(os.path.join(artifacts, "size.bmp")))
    os.remove(os.path.join(artifacts, "size.bmp"))
    width, height = (int(v) for v in size.split("x"))
    for name, (w, h) in (("larger", (width + 240, height + 130)), ("smaller", (width, height))):
        window.driver.ask(f"resize {w} {h}")
        check_same_after_repaint(tool, display, window, artifacts, f"winapp-resized-{name}")


def pixel(picture, window_rect, x, y):
    """The colour at screen point (x, y) of a screenshot of the window."""
    left, top = window_rect[0], window_rect[1]
    return picture[y - top][(x - left) * 3:(x - left) * 3 + 3]


def check_selection_and_focus(tool, display, window, artifacts):
    """Rows selected for a command keep the selection's colours when the focus goes to the
    filter field; Tab into the list puts the focus cue on its first row, which becomes the
    command target (Old IP), as a click would."""
    window.click_rows(tool, display, [DEVICE_A, STRAY])
    mark = window.mark()
    xdotool(tool, display, "key", "ctrl+c")
    window.after("window status: 2 rows copied", mark)
    window.driver.ask("settle")
    focused = window.picture(artifacts, "winapp-selection-focused")
    click_field(tool, display, window, IDC["filter"])
    mark = window.mark()
    xdotool(tool, display, "type", "1")  # every row's IP address holds a 1: none goes
    window.after("window status: 3 devices listed, 3 shown", mark)
    window.driver.ask("settle")
    unfocused = window.picture(artifacts, "winapp-selection-unfocused")
    place = [int(v) for v in window.driver.ask("rect").split()]
    left, _, _, _ = (int(v) for v in window.driver.ask(f"rect {IDC['list']}").split())
    widths = [int(w) for w in window.driver.ask("widths").split()]
    x = left + 2 + widths[0] + widths[1] - 4  # the end of the Model cell, past its text
    samples = {}
    for n, row in enumerate(window.driver.rows()):
        _, y = window.driver.point(IDC["list"], n)
        samples[row[IP_COLUMN]] = (pixel(focused, place, x, y), pixel(unfocused, place, x, y))
    plain = {without for ip, (_, without) in samples.items() if ip not in (DEVICE_A, STRAY)}
    for ip in (DEVICE_A, STRAY):
        with_focus, without = samples[ip]
        check(without == with_focus and without not in plain,
              f"the selected row of {ip} reads {with_focus.hex()} with the list's focus, "
              f"{without.hex()} without it, beside rows not selected in {[p.hex() for p in plain]}")
    mark = search_by_keys(tool, display, window, ["Escape", "Return"])
    click_field(tool, display, window, IDC["dns"])
    mark = window.mark()
    xdotool(tool, display, "key", "--delay", 20, "Tab", "Tab", "Tab")
    window.after("window list has the focus", mark)
    first = window.driver.rows()[0][IP_COLUMN]
    check(window.driver.text(IDC["old_ip"]) == first,
          f"Tab into the list made Old IP {window.driver.text(IDC['old_ip'])!r}, not {first}")
    window.driver.ask("settle")
    window.screenshot(artifacts, "winapp-list-focus-cue")


def check_search_by_enter(window, artifacts):
    """The status line is empty until the first search and says "Searching…" until the first
    device is listed."""
    status = window.driver.text(IDC["status"])
    check(status == "", f"before any search the status line reads {status!r}")
    mark = window.mark()
    window.driver.ask(f"key {VK_RETURN}")
    rows = window.listed(len(DEVICES))
    statuses = [l.split(": ", 1)[1] for l in window.trace.snapshot()[mark:]
                if l.startswith("window status: ")]
    check(statuses[:1] == ["Searching\u2026"] and "0 devices listed" not in statuses,
          f"the search's status line read {statuses}")
    shown = {row[IP_COLUMN]: row[NAME_COLUMN] for row in rows}
    check(shown == NAMES, f"the list view shows {shown}, not {NAMES}")
    check(sorted(row[0] for row in rows) == ["1", "2", "3"], f"Index column: {rows}")
    window.screenshot(artifacts, "winapp-template-size")
    return rows


def check_firmware_versions(tool, display, window, artifacts):
    """"Read firmware versions" from the row menu beside the rows, none selected: every row is
    asked, and the Firmware column, inserted after FLAG, shows what the devices with a web
    server answered (the stray device has none)."""
    mark = window.mark()
    window.driver.press(IDC["search"])  # a new list: nothing selected
    window.after(f"window lists {len(DEVICES)} devices", mark)
    rows = window.driver.rows()
    check(all(len(row) == FIRMWARE_COLUMN for row in rows),
          f"a Firmware column before any version came: {rows}")
    x, _ = window.driver.point(IDC["list"])
    _, first = window.driver.point(IDC["list"], 0)
    _, last = window.driver.point(IDC["list"], len(rows) - 1)
    beside = last + 3 * max(1, (last - first) // max(1, len(rows) - 1))
    mark = window.mark()
    xdotool(tool, display, "mousemove", x, beside, "click", 3)
    window.after("window shows the row menu beside the rows", mark)
    # The menu opens at the pointer; its first entry is "Read firmware versions".
    xdotool(tool, display, "mousemove", x + 40, beside + 10, "click", 1)
    window.after("window status: Firmware versions: 2 of 3 devices answered", mark)
    shown = {row[IP_COLUMN]: row[FIRMWARE_COLUMN] for row in window.driver.rows()}
    wanted = {DEVICE_A: FIRMWARE, DEVICE_B: FIRMWARE, STRAY: ""}
    check(shown == wanted, f"the Firmware column shows {shown}, not {wanted}")
    header = window.driver.ask(f"header {FIRMWARE_COLUMN}").split(" ", 1)[1]
    check(header == "Firmware", f"the Firmware column's header reads {header!r}")
    window.screenshot(artifacts, "winapp-firmware-column-in-view")  # scrolled into view


def type_address(tool, display, window, control, address):
    """As an installer types: a click into the last part, Backspace back over every part,
    then the address with its dots."""
    x, y = window.driver.point(control)
    xdotool(tool, display, "mousemove", x + 50, y, "click", 1)
    xdotool(tool, display, "key", "--delay", 20, *["BackSpace"] * 16)
    xdotool(tool, display, "type", "--delay", 30, address)


def check_modify_ip(tool, window, display, rows, log_b, artifacts):
    """A row click and typed addresses change device B's IP: its row is marked until the device
    answers at the new address, then shows it there, with no Search pressed. The device is held
    stopped meanwhile, so the mark is seen; what was sent to it waits in its socket."""
    row = next(i for i, r in enumerate(rows) if r[IP_COLUMN] == DEVICE_B)
    mac = rows[row][MAC_COLUMN]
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
    mark = window.mark()
    os.killpg(log_b.process.pid, signal.SIGSTOP)
    try:
        window.driver.press(IDC["modify"])
        # The next command only once this one has ended: one command runs at a time.
        window.after(f"window status: IP change sent to {DEVICE_B}", mark)
        window.after("list waits for 1 rows at their new addresses", mark)
        marked = {r[MAC_COLUMN]: r[IP_COLUMN] for r in window.driver.rows()}
        check(marked.get(mac) == f"{DEVICE_B}, changing to {typed['new_ip']}",
              f"while it changes, device B's row reads {marked.get(mac)!r}")
        window.driver.ask(f"hscroll {IDC['list']} -100000")  # the IP column in view
        window.screenshot(artifacts, "winapp-changing-to")
    finally:
        os.killpg(log_b.process.pid, signal.SIGCONT)
    window.after(f"list shows {mac} at {typed['new_ip']}", mark)
    followed = window.driver.rows()
    shown = {r[MAC_COLUMN]: r[IP_COLUMN] for r in followed}
    check(len(followed) == len(rows) and shown.get(mac) == typed["new_ip"],
          f"the list did not follow device B to its new address: {followed}")
    change = log_b.wait_for(lambda l: l.startswith(f"change old={DEVICE_B} "), 10, seen)
    # The DNS field was left empty: the IP change fills it with the gateway's .1 form.
    wanted = (f"change old={DEVICE_B} ip={typed['new_ip']} mask={typed['mask']} "
              f"gateway={typed['gateway']} dns=10.77.2.1 dhcp=0")
    check(change == wanted, f"devsim logged the change as {change!r}, not {wanted!r}")


def host_order(ip):
    a, b, c, d = (int(part) for part in ip.split("."))
    return a << 24 | b << 16 | c << 8 | d


def cli_devices(wine, cli):
    """The devices as vorlisk-cli.exe finds them from the same prefix, by IP text."""
    result = wine.run([cli, "search", "--format", "json", "--wait-ms", "1500"])
    check(result.returncode == 0, f"cli search exited {result.returncode}: {result.stderr}")
    return {device["ip"]: device for device in json.loads(result.stdout or "[]")}


def handoff_reaches(wine, window, tarvo_exe, title, wanted, start):
    """`start` with the rows selected sends `wanted` to a client window titled `title`, and the
    status line says so."""
    tarvo = Lines(wine.popen([tarvo_exe, title]))
    check(tarvo.wait_for(lambda l: l == "ready", timeout=60) is not None,
          f"the {title!r} window did not start: {tarvo.snapshot()}")
    mark = window.mark()
    start()
    # "ready" is line 0; each message is one line after it.
    tarvo.wait_for(lambda l: l.startswith("message"), timeout=20, start=len(wanted))
    got = [l for l in tarvo.snapshot() if l.startswith("message")]
    check(got == wanted, f"the {title!r} window received {got}, not {wanted}")
    window.after(f'window status: {len(wanted)} devices sent to "{title}"', mark)
    tarvo.process.terminate()
    tarvo.process.wait(timeout=30)


def send_from_row_menu(tool, display, window, artifacts):
    """"Send to client program", the fifth entry of the menu over the first (selected) row,
    chosen by keys; the screen shows the menu with it highlighted before Return."""
    x, y = window.driver.point(IDC["list"], 0)
    mark = window.mark()
    xdotool(tool, display, "mousemove", x, y, "click", 3)
    window.after("window shows the row menu of row 0", mark)
    xdotool(tool, display, "key", *["Down"] * 5)
    window.screenshot(artifacts, "winapp-row-menu-send-to-client")
    xdotool(tool, display, "key", "Return")


def make_config(path, kind):
    """config.ini as a directory, a FIFO, or a file of 1 MiB that names another window."""
    if kind == "directory":
        os.mkdir(path)
    elif kind == "fifo":
        os.mkfifo(path)
    else:
        titled = '[STRING]\r\nclient = "Tarvo Two"\r\n'
        with open(path, "w", newline="") as f:
            f.write(titled + "\n" * (1024 * 1024 - len(titled)))


def remove_config(path):
    if os.path.isdir(path):
        os.rmdir(path)
    elif os.path.lexists(path):
        os.remove(path)


def check_handoff(tool, display, window, wine, tarvo_exe, tags, folder, artifacts):
    """Two selected rows go to the " Tarvo" window as message 1224, the upper row first, from
    the hidden Add button, the row menu and Ctrl+Enter; with none open, the status line says
    so. A config.ini in the window's working `folder` names the window (read by
    GetPrivateProfileStringW: blanks and quotes around the value dropped); one that is a
    directory, a FIFO or 1 MiB large is not read, and the rows still go to " Tarvo"."""
    rows = window.driver.rows()
    for row, keys in ((0, []), (2, ["keydown", "ctrl"])):
        x, y = window.driver.point(IDC["list"], row)
        xdotool(tool, display, *keys, "mousemove", x, y, "click", 1, *(["keyup", "ctrl"] if keys else []))
    wanted = [f"message 1224 wparam={host_order(rows[i][IP_COLUMN]):08x} lparam={tags[rows[i][IP_COLUMN]]:08x}"
              for i in (0, 2)]
    button = functools.partial(window.driver.press, IDC["add"])
    keys = functools.partial(window.driver.ask, f"key {VK_CONTROL}+{VK_RETURN}")
    handoff_reaches(wine, window, tarvo_exe, " Tarvo", wanted, button)
    handoff_reaches(wine, window, tarvo_exe, " Tarvo", wanted,
                    lambda: send_from_row_menu(tool, display, window, artifacts))
    window.screenshot(artifacts, "winapp-status-sent-to-client")
    handoff_reaches(wine, window, tarvo_exe, " Tarvo", wanted, keys)
    mark = window.mark()
    keys()
    window.after('window status: No window titled " Tarvo" is open: start the client program first',
                 mark)
    window.screenshot(artifacts, "winapp-status-no-client-window")
    config = os.path.join(folder, "config.ini")
    with open(config, "w", newline="") as f:
        f.write('[STRING]\r\nclient =  "Tarvo Two" \r\n')
    try:
        handoff_reaches(wine, window, tarvo_exe, "Tarvo Two", wanted, button)
    finally:
        os.remove(config)
    for kind in ("directory", "fifo", "large"):
        make_config(config, kind)
        try:
            mark = window.mark()
            handoff_reaches(wine, window, tarvo_exe, " Tarvo", wanted, button)
            window.after("hand-off: ", mark)  # the trace line that says why it was not read
        finally:
            remove_config(config)


def check_copy(tool, display, window):
    """Ctrl+C in the list copies the header line and the clicked row with the system's line
    ends, and the status line counts the rows."""
    window.click_rows(tool, display, [DEVICE_A])
    row = next(r for r in window.driver.rows() if r[IP_COLUMN] == DEVICE_A)
    mark = window.mark()
    window.driver.ask(f"key {VK_CONTROL}+{VK_C}")
    window.after("window status: 1 row copied", mark)
    lines = window.driver.ask("clipboard").split("|")
    check(lines[0].split("\t")[:4] == ["Index", "Model", "Device Name", "IP address"],
          f"the copied header line reads {lines[0]!r}")
    copied = lines[1].split("\t")
    check(copied[IP_COLUMN] == DEVICE_A and copied[NAME_COLUMN] == row[NAME_COLUMN]
          and lines[2:] == [""], f"Ctrl+C copied {lines!r} for the row {row}")


def check_marks(t, seg_a, devsim, window, artifacts):
    """A second device at DEVICE_A's address marks DEVICE_A's row in the Index column, and the
    stray device's row is marked as on another network."""
    device_text, address = TWIN
    twin = t.host("twin")
    t.link(twin, seg_a, f"{address}/24")
    start_devsim(twin, devsim, device_text)
    mark = window.mark()
    window.driver.press(IDC["search"])
    window.after(f"{len(DEVICES)} devices listed; 1 IP conflict", mark)
    rows = window.driver.rows()
    check(len(rows) == len(DEVICES), f"the twin made a row of its own: {rows}")
    images = {row[IP_COLUMN]: window.driver.ask(f"image {n}") for n, row in enumerate(rows)}
    # Device B answers at the address the IP change gave it, in its segment's subnet.
    wanted = {ip: CONFLICT_MARK if ip == DEVICE_A else OTHER_NETWORK_MARK if ip == STRAY
              else NO_MARK for ip in images}
    check(DEVICE_A in images and STRAY in images and images == wanted,
          f"the Index column's marks are {images}, not {wanted}")
    window.screenshot(artifacts, "winapp-conflict-mark")


def auto_refresh_saved(prefix):
    """AutoRefresh under [ui] in the prefix user's vorlisk.ini, None when it is not there."""
    for profile in profiles(prefix):
        with open(profile, encoding="utf-8") as f:
            for line in f.read().splitlines():
                if line.startswith("AutoRefresh="):
                    return line.split("=", 1)[1].strip()
    return None


def toggle_auto_refresh(tool, display, window, state):
    """The row menu's last entry, "Auto refresh", chosen by keys over the first row."""
    x, y = window.driver.point(IDC["list"], 0)
    mark = window.mark()
    xdotool(tool, display, "mousemove", x, y, "click", 3)
    window.after("window shows the row menu", mark)
    xdotool(tool, display, "key", "Up", "Return")
    window.after(f"window auto refresh {state}", mark)


def check_auto_refresh(t, seg_a, devsim, tool, display, window, prefix, artifacts):
    """The row menu turns Auto refresh on (remembered): the list searches again by itself and
    keeps its rows as they were; a device that comes gets a row of its own, and when it goes
    away its row stays, counted as not answering; turned off, it is remembered off."""
    before = window.driver.rows()
    check(auto_refresh_saved(prefix) in (None, "0"), "auto refresh was on before it was chosen")
    toggle_auto_refresh(tool, display, window, "on")
    check(auto_refresh_saved(prefix) == "1", "turning auto refresh on was not remembered")
    # The first refresh takes the list over, the second brings the first one's answers in.
    window.after(f"window refreshes {len(before)} rows", window.mark())
    window.after(f"window refreshes {len(before)} rows", window.mark())
    after = window.driver.rows()
    check(after == before, f"a refresh changed the rows {before} into {after}")

    device_text, address = LATE
    late = t.host("late")
    t.link(late, seg_a, f"{address}/24")
    mark = window.mark()
    lines = start_devsim(late, devsim, device_text)
    window.after(f"window lists {len(before) + 1} devices", mark)
    # Placed under the sort: the rows after it show other devices, marks and all.
    check_same_after_repaint(tool, display, window, artifacts, "winapp-auto-refresh-arrival")
    rows = window.driver.rows()
    cells = sorted(r[1:] for r in rows)  # Index aside: a sort may have placed the new row
    check(len(rows) == len(before) + 1 and all(r[1:] in cells for r in before)
          and any(r[IP_COLUMN] == address for r in rows),
          f"the new device did not come as a row of its own beside {before}: {rows}")
    mark = window.mark()
    os.killpg(lines.process.pid, signal.SIGTERM)
    lines.process.wait(timeout=10)
    window.after("1 not answering", mark)
    kept = sorted(r[1:] for r in window.driver.rows())
    check(kept == cells, f"the device that stopped answering lost its row: {kept}")
    window.screenshot(artifacts, "winapp-auto-refresh")  # its row in grey: for the eye only

    toggle_auto_refresh(tool, display, window, "off")
    check(auto_refresh_saved(prefix) == "0", "turning auto refresh off was not remembered")


def check_assign(tool, display, window, logs, artifacts):
    """Ctrl+Shift+A for three selected rows, one in an IP conflict: the form takes the start,
    the preview shows device -> new address with the left-out row's reason and the listed
    start passed over, OK sends two changes, and the list follows the devices to them."""
    window.click_rows(tool, display, [DEVICE_A, MODIFIED_B, STRAY])
    # New addresses go in list order, after the listed start.
    in_order = [row[IP_COLUMN] for row in window.driver.rows()
                if row[IP_COLUMN] in (MODIFIED_B, STRAY)]
    new_ips = dict(zip(in_order, ["10.77.2.51", "10.77.2.52"]))
    mark = window.mark()
    window.driver.ask(f"key {VK_CONTROL}+{VK_SHIFT}+{VK_A}")
    window.after("window shows a dialog", mark)
    window.driver.target(ASSIGN_TITLE)
    check(window.driver.text(ASSIGN_IDC["step"]) == "1",
          f"the step field shows {window.driver.text(ASSIGN_IDC['step'])!r}, not 1")
    window.driver.ask(f"address {ASSIGN_IDC['start']} {MODIFIED_B}")
    mark = window.mark()
    window.driver.press(IDOK)
    window.after("window dialog closed", mark)
    window.after("window shows a dialog", mark)
    window.driver.target(ASSIGN_TITLE)
    preview = {row[1]: (row[2], row[3]) for row in window.driver.rows(ASSIGN_IDC["preview"])}
    wanted = {DEVICE_A: ("", f"IP conflict: 2 devices answer at {DEVICE_A}"),
              MODIFIED_B: (new_ips[MODIFIED_B], ""), STRAY: (new_ips[STRAY], "")}
    check(preview == wanted, f"the preview shows {preview}, not {wanted}")
    summary = window.driver.text(ASSIGN_IDC["summary"])
    check(summary == "2 devices get new addresses, 1 left out", f"the summary reads {summary!r}")
    window.screenshot(artifacts, "winapp-assign-preview")
    seen = {ip: len(logs[ip].snapshot()) for ip in (DEVICE_A, DEVICE_B, STRAY)}
    mark = window.mark()
    window.driver.press(IDOK)
    window.driver.target()
    window.after("window status: New addresses sent to 2 devices, 1 left out", mark)
    window.after("list waits for 2 rows at their new addresses", mark)
    for new_ip in new_ips.values():
        window.after(f" at {new_ip}", mark)
    listed = {row[IP_COLUMN] for row in window.driver.rows()}
    check({"10.77.2.51", "10.77.2.52", DEVICE_A} <= listed,
          f"the list after the assignment shows {listed}")
    for ip, new_ip in ((DEVICE_B, new_ips[MODIFIED_B]), (STRAY, new_ips[STRAY])):
        change = logs[ip].wait_for(lambda l: l.startswith("change "), 10, seen[ip])
        wanted = f"ip={new_ip} mask=255.255.255.0 gateway=10.77.2.1 dns=10.77.2.1"
        check(change is not None and wanted in change,
              f"devsim at {ip} logged {change!r}, not a change with {wanted}")
    check(not any(l.startswith("change ") for l in logs[DEVICE_A].snapshot()[seen[DEVICE_A]:]),
          "the device in the IP conflict was sent a change")


def check_as_they_come(t, seg_b, devsim, tool, display, window, artifacts):
    """"Assign as they come…" from the menu beside the rows: the one device at the factory
    address gets the start and is confirmed by its MAC in the running list; Cancel on the
    progress dialog ends the loop, a message lists the device and a new search lists it."""
    device_text, address = FACTORY
    factory = t.host("factory")
    t.link(factory, seg_b, f"{address}/24")
    log = start_devsim(factory, devsim, device_text)
    x, y = window.driver.point(IDC["list"])  # the list's middle, below its rows
    mark = window.mark()
    xdotool(tool, display, "mousemove", x, y, "click", 3)
    window.after("window shows the row menu", mark)
    # Beside the rows the menu holds "Assign as they come…", "Export…" and "Auto refresh": Up
    # three times reaches the first whether or not the menu highlights one at first.
    for key in (VK_UP, VK_UP, VK_UP, VK_RETURN):
        window.driver.ask(f"key {key}")
    window.after("window shows a dialog", mark)
    window.driver.target(AS_THEY_COME_TITLE)
    window.driver.ask(f"address {ASSIGN_IDC['factory']} {FACTORY_IP}")
    window.driver.ask(f"address {ASSIGN_IDC['start']} {FACTORY_START}")
    mark = window.mark()
    window.driver.press(IDOK)
    done = f"00:11:22:33:44:60 \u2192 {FACTORY_START}: confirmed"
    line = window.after(f"window status: {done}", mark, timeout=90)
    change = log.wait_for(lambda l: l.startswith("change "), 10)
    wanted = (f"change old={FACTORY_IP} ip={FACTORY_START} mask=255.255.255.0 "
              f"gateway=10.77.2.1 dns=10.77.2.1")
    check(change is not None and change.startswith(wanted), f"devsim logged {change!r}")
    window.driver.target(AS_THEY_COME_TITLE)
    waiting = window.driver.text(ASSIGN_IDC["waiting"])
    check(waiting == f"Waiting for a device at {FACTORY_IP}: connect the next one",
          f"the running list waits with {waiting!r}")
    listed = window.driver.rows(ASSIGN_IDC["done"])
    check(listed == [[done]], f"the running list shows {listed}")
    window.screenshot(artifacts, "winapp-as-they-come")
    # The next turn's progress dialog, after the status line of the device done.
    window.after("window shows progress", window.trace.snapshot().index(line, mark))
    mark = window.mark()
    window.driver.target("vorlisk")
    window.driver.press(IDCANCEL)
    window.driver.target()
    summary = window.answer_box(mark)
    check(summary == f"Assign as they come ended: 1 devices set, 1 confirmed|{done}",
          f"the loop ended with {summary!r}")
    window.after(f"window lists {len(DEVICES) + 1} devices", mark)
    check(FACTORY_START in {row[IP_COLUMN] for row in window.driver.rows()},
          "the search after the loop does not list the device at its new address")
    os.killpg(log.process.pid, signal.SIGTERM)  # the later windows list the devices without it
    log.process.wait(timeout=10)


def check_close_request_ignored(window):
    """Without -Soft, 6024 changes nothing: a search posted after it still runs."""
    start = len(window.trace.snapshot())
    window.driver.ask(f"post {CLOSE_REQUEST} 0 0")
    window.driver.press(IDC["search"])
    check(window.wait_trace(f"window lists {len(DEVICES)} devices", start=start) is not None,
          "the window without -Soft did not go on after message 6024")
    check(window.process.poll() is None, "message 6024 ended the window without -Soft")


def check_web_commands(tool, display, window, logs):
    window.click_rows(tool, display, [DEVICE_A])
    mark = window.mark()
    window.driver.press(IDC["firmware_get"])
    window.after(f"window status: Firmware version of {DEVICE_A} read", mark)
    check(window.driver.text(IDC["firmware"]).strip() == FIRMWARE,
          f"Firmware Version shows {window.driver.text(IDC['firmware'])!r}")
    mark = window.mark()
    window.driver.press(IDC["p2p_get"])
    window.after(f"window status: P2P settings of {DEVICE_A} read", mark)
    shown = (window.driver.text(IDC["p2p_user"]), window.driver.text(IDC["p2p_server"]))
    check(shown == ("cam01", "p2p.test.net"), f"P2P Get shows {shown}")
    seen = len(logs[DEVICE_A].snapshot())
    mark = window.mark()
    window.driver.press(IDC["p2p_save"])
    text = window.answer_box(mark)
    check(text == "P2P save ok", f"P2P Setup said {text!r}")
    saved = logs[DEVICE_A].wait_for(lambda l: "auth=ok" in l and "p2p" in l.lower(), 10, seen)
    check(saved is not None, f"devsim logged no P2P save: {logs[DEVICE_A].snapshot()[seen:]}")


def check_cancel_and_web_failure(t, seg_a, devsim, tool, display, window, wine, artifacts):
    """Firmware Get against a device that never answers: Cancel on the progress dialog ends it,
    the status line says so and the field stays empty (the client's own time-out would say "did
    not answer in time"). Then, with no program for http addresses, opening two rows' web pages
    is told in the status line and by one message box."""
    device_text, address = QUIET
    quiet = t.host("quiet")
    t.link(quiet, seg_a, f"{address}/24")
    lines = start_devsim(quiet, devsim, device_text)
    mark = window.mark()
    window.driver.press(IDC["search"])
    window.after(f"window lists {len(DEVICES) + 1} devices", mark)
    window.click_rows(tool, display, [address])
    mark = window.mark()
    window.driver.press(IDC["firmware_get"])
    window.after(f"window status: Reading the firmware version of {address}", mark)
    window.after("window shows progress", mark)
    window.driver.target("vorlisk")
    window.driver.press(IDCANCEL)
    window.driver.target()
    window.after(f"window status: Cancelled; nothing was read from {address}", mark)
    shown = window.driver.text(IDC["firmware"])
    check(shown == "", f"a cancelled read left {shown!r} in Firmware Version")
    window.screenshot(artifacts, "winapp-firmware-cancelled")

    saved = "C:\\http-association.reg"
    wine.run(["reg", "export", "HKCR\\http", saved, "/y"])
    wine.run(["reg", "delete", "HKCR\\http", "/f"])
    try:
        window.click_rows(tool, display, [DEVICE_A, address])
        pages = [f"http://{row[IP_COLUMN]}:80" for row in window.driver.rows()
                 if row[IP_COLUMN] in (DEVICE_A, address)]
        mark = window.mark()
        window.driver.press(IDC_OPEN_WEB)
        text = window.answer_box(mark)
        check(text == f"The web page {pages[0]} could not be opened (no browser?)",
              f"the web page failure said {text!r}")
        window.after(f"window status: The web page {pages[1]} could not be opened", mark)
        boxes = [l for l in window.trace.snapshot()[mark:] if "window shows a dialog" in l]
        check(len(boxes) == 1, f"{len(boxes)} message boxes for one command's pages")
        # Read back once the window is in its loop again, so the screenshot shows the line painted.
        status = window.driver.text(IDC["status"])
        check(status == f"The web page {pages[1]} could not be opened (no browser?)",
              f"the status line reads {status!r}")
        window.screenshot(artifacts, "winapp-web-page-not-opened")
    finally:
        wine.run(["reg", "import", saved])
    os.killpg(lines.process.pid, signal.SIGTERM)
    lines.process.wait(timeout=10)
    mark = window.mark()
    window.driver.press(IDC["search"])
    window.after(f"window lists {len(DEVICES)} devices", mark)


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def choose_file(window, mark, path):
    if window.after("window shows a dialog", mark):
        window.driver.ask("filedialog " + windows_path(path))
        window.after("window dialog closed", mark)


def choose_package_for_both(tool, display, window, artifacts):
    """Devices A and B selected and a 640 KiB package chosen with Add File; its path."""
    package = os.path.join(artifacts, "camera.package")
    with open(package, "wb") as f:
        f.write(random.Random(16).randbytes(640 * 1024))
    window.click_rows(tool, display, [DEVICE_A, DEVICE_B])
    mark = window.mark()
    window.driver.press(IDC["add_file"])
    choose_file(window, mark, package)
    return package


def check_upgrade(tool, display, window, logs, artifacts, mark_lanes=False):
    """A batch of two devices behind one progress dialog; both take the package."""
    package = choose_package_for_both(tool, display, window, artifacts)
    check(window.driver.text(IDC["package"]).endswith("camera.package"),
          f"the package field shows {window.driver.text(IDC['package'])!r}")
    seen = {ip: len(logs[ip].snapshot()) for ip in (DEVICE_A, DEVICE_B)}
    mark = window.mark()
    window.driver.press(IDC["upgrade"])
    question = window.answer_box(mark)
    check(DEVICE_A in question and DEVICE_B in question, f"the upgrade asked {question!r}")
    mark = window.mark()
    if mark_lanes:
        check_lanes(window, mark, artifacts)
    elif window.after("window shows progress", mark):
        window.screenshot(artifacts, "winapp-progress-dialog")
        # Wine cannot count what a device took: the bar counts what was sent and says so, then
        # waits for the device.
        window.after("progress as sent", mark)
        window.after("Waiting for the device to finish\u2026", mark)
        window.screenshot(artifacts, "winapp-progress-waiting-for-device")
    summary = window.answer_box(mark, timeout=60)
    check(summary.count(UPGRADED) == 2 or (UPGRADED in summary and "2" in summary),
          f"the upgrade summary reads {summary!r}")
    for ip in (DEVICE_A, DEVICE_B):
        done = logs[ip].wait_for(lambda l: "result=0" in l, 10, seen[ip])
        check(done is not None, f"{ip} logged no finished upgrade: {logs[ip].snapshot()[seen[ip]:]}")
    os.remove(package)


def check_cancelled_upgrade(tool, display, window, artifacts):
    """Cancel while the first device takes the package: the closing message names that upload
    as cancelled and the other device as not started, never as a network failure."""
    package = choose_package_for_both(tool, display, window, artifacts)
    mark = window.mark()
    window.driver.press(IDC["upgrade"])
    window.answer_box(mark)
    mark = window.mark()
    window.after("window shows progress", mark)
    window.driver.target("vorlisk")
    window.driver.press(IDCANCEL)
    window.driver.target()
    summary = window.answer_box(mark, timeout=60)
    check("cancelled during the upload" in summary and "not started (cancelled)" in summary
          and "Network anomaly" not in summary, f"the cancelled batch ended with {summary!r}")
    os.remove(package)


def check_parallel_upgrade(tool, display, window, logs, artifacts):
    """With two uploads at once, the progress dialog shows a label and a bar for each device."""
    mark = window.mark()
    window.driver.press(IDC["search"])
    window.after(f"window lists {len(DEVICES)} devices", mark)
    check_upgrade(tool, display, window, logs, artifacts, mark_lanes=True)


def check_lanes(window, mark, artifacts):
    if not window.after("window shows 2 running steps", mark):
        return
    shown = window.driver.ask("progress").split("\t")
    labels = [v for v in shown if "=" in v and not v.split("=", 1)[1].startswith("bar:")]
    bars = [v for v in shown if "=bar:" in v]
    check(any(DEVICE_A in l for l in labels) and any(DEVICE_B in l for l in labels),
          f"the progress dialog shows {shown}, not a line for each device")
    check(len(bars) >= 3, f"the progress dialog shows bars {bars}, not one per device and the batch")
    window.screenshot(artifacts, "winapp-parallel-progress")


def check_ping(window):
    for address, wanted in ((DEVICE_A, TAKEN), (ABSENT, AVAILABLE)):
        window.driver.ask(f"address {IDC['new_ip']} {address}")
        mark = window.mark()
        window.driver.press(IDC["ping"])
        text = window.answer_box(mark)
        check(text.startswith(wanted), f"ping {address} said {text!r}, not {wanted!r}")


def check_export(window, wine, cli, artifacts):
    """Ctrl+S writes what `vorlisk-cli.exe search --format csv` prints, Index and order aside,
    with the Firmware column as `firmware` after the interface's."""
    export = os.path.join(artifacts, "winapp-export.csv")
    if os.path.exists(export):
        os.remove(export)
    mark = window.mark()
    window.driver.ask(f"key {VK_CONTROL}+{VK_S}")
    choose_file(window, mark, export)
    window.after(" devices saved to ", mark)
    result = wine.run([cli, "search", "--format", "csv", "--wait-ms", "1500"])

    def table(text):
        rows = list(csv.reader(io.StringIO(text)))
        if not rows:
            return [], set()
        # The CLI's search has no Firmware column: it is read apart.
        keep = [i for i, name in enumerate(rows[0]) if name.lower() not in ("index", "firmware")]
        return [rows[0][i] for i in keep], {tuple(r[i] for i in keep) for r in rows[1:]}

    with open(export, newline="", encoding="utf-8") as f:
        text = f.read()
    header = next(csv.reader(io.StringIO(text)))
    check(header[-2:] == ["on_interface_subnet", "firmware"],
          f"the export's columns end with {header[-2:]}")
    firmware = {r["ip"]: r["firmware"] for r in csv.DictReader(io.StringIO(text))}
    check(firmware.get(DEVICE_A) == FIRMWARE and firmware.get(STRAY) == "",
          f"the export's firmware column reads {firmware}")
    exported = table(text)
    printed = table(result.stdout)
    check(exported == printed and len(printed[1]) == len(DEVICES),
          f"the export {exported} differs from the CLI's {printed}")


def profiles(prefix):
    return glob.glob(os.path.join(prefix, "drive_c", "users", "*", "AppData", "Roaming",
                                  "Vorlisk", "vorlisk.ini"))


def set_profile_value(prefix, section, key, value):
    """`key` of `[section]` in the prefix user's vorlisk.ini, which earlier windows have written;
    an empty value removes it."""
    (profile,) = profiles(prefix)
    with open(profile, encoding="utf-8") as f:
        lines = f.read().splitlines()
    kept, current = [], None
    for line in lines:
        if line.startswith("["):
            current = line.strip()
        if current == f"[{section}]" and line.startswith(f"{key}="):
            continue
        kept.append(line)
    if value:
        header = f"[{section}]"
        if header not in kept:
            kept.append(header)
        kept.insert(kept.index(header) + 1, f"{key}={value}")
    with open(profile, "w", encoding="utf-8") as f:
        f.write("\r\n".join(kept + [""]))


def profile_value(prefix, section, key):
    (profile,) = profiles(prefix)
    current = None
    with open(profile, encoding="utf-8") as f:
        for line in f.read().splitlines():
            if line.startswith("["):
                current = line.strip()[1:-1]
            elif current == section and line.startswith(f"{key}="):
                return line.split("=", 1)[1].strip()
    return None


def set_language(prefix, language):
    set_profile_value(prefix, "ui", "Language", language)


def width_letters(widths):
    """Column widths as the profile keeps them: a count and the widths, little-endian 32-bit,
    two letters a byte."""
    data = struct.pack(f"<{len(widths) + 1}i", len(widths), *widths)
    return "".join(chr(65 + (b & 15)) + chr(65 + (b >> 4)) for b in data)


def check_earlier_profile(wine, exe, driver_exe, prefix):
    """Widths saved before the Firmware column (nine) still apply; the next save keeps them and
    gives the Firmware column its own width."""
    nine = [50, 150, 140, 100, 80, 80, 150, 80, 90]
    set_profile_value(prefix, "ListCtrls", str(IDC["list"]), width_letters(nine))
    window = VorliskWindow(wine, exe, driver_exe)
    try:
        widths = [int(w) for w in window.driver.ask("widths").split()]
        check(widths == nine, f"the nine saved widths {nine} show as {widths}")
    finally:
        window.close()
    saved = profile_value(prefix, "ListCtrls", str(IDC["list"]))
    check(saved == width_letters(nine + [FIRMWARE_WIDTH]),
          f"the window saved the widths as {saved!r}, not nine and the Firmware column's")


def check_chinese_settings(window, artifacts):
    """Ctrl+, opens the settings in the window's language, its buttons and the batch upgrade's
    field among them; Cancel closes them."""
    title = "\u8bbe\u5907\u7f51\u9875\u8bbe\u7f6e"  # "Device web settings"
    mark = window.mark()
    window.driver.ask(f"key {VK_CONTROL}+{VK_OEM_COMMA}")
    window.after("window shows the settings", mark)
    texts = {t.split("=", 1)[1] for t in window.driver.ask(f"dialog {title}").split("\t")}
    # HTTP user, Language, its choice, Automatic (default), Uploads at once (batch upgrade),
    # Cancel
    wanted = {"HTTP \u7528\u6237\u540d", "\u8bed\u8a00", "\u4e2d\u6587",
              "\u81ea\u52a8\uff08\u9ed8\u8ba4\uff09",
              "\u540c\u65f6\u4e0a\u4f20\u6570\uff08\u6279\u91cf\u5347\u7ea7\uff09",
              "\u53d6\u6d88"}
    check(wanted <= texts, f"the zh_CN settings show {texts}, not all of {wanted}")
    window.screenshot(artifacts, "winapp-settings-zh_CN")
    mark = window.mark()
    window.driver.target(title)
    window.driver.press(IDCANCEL)
    window.driver.target()
    window.after("window settings closed", mark)


def check_chinese(wine, exe, driver_exe, prefix, artifacts):
    set_language(prefix, "zh_CN")
    window = VorliskWindow(wine, exe, driver_exe)
    try:
        mark = window.mark()
        window.driver.press(IDC["search"])
        window.after(f"window lists {len(DEVICES)} devices", mark)
        captions = {"search": window.driver.text(IDC["search"]),
                    "modify": window.driver.text(IDC["modify"]),
                    "ip column": window.driver.ask("header 3").split(" ", 1)[1]}
        wanted = {"search": "\u641c\u7d22", "modify": "\u4fee\u6539IP",
                  "ip column": "IP \u5730\u5740"}
        check(captions == wanted, f"zh_CN captions {captions}, not {wanted}")
        window.screenshot(artifacts, "winapp-zh_CN")
        check_chinese_settings(window, artifacts)
    finally:
        window.close()
        set_language(prefix, "")


def set_dpi(wine, dpi):
    """Wine's screen resolution (winecfg's setting); a program started afterwards takes it."""
    result = wine.run(["reg", "add", "HKCU\\Control Panel\\Desktop", "/v", "LogPixels", "/t",
                       "REG_DWORD", "/d", str(dpi), "/f"])
    check(result.returncode == 0, f"reg add LogPixels={dpi}: {result.stdout} {result.stderr}")


def check_high_dpi(wine, exe, driver_exe, prefix, artifacts):
    """At 144 DPI a first start opens at the template's size for 144 DPI (1055 x 943)."""
    for profile in profiles(prefix):
        os.remove(profile)
    set_dpi(wine, 144)
    window = VorliskWindow(wine, exe, driver_exe)
    try:
        size = window.screenshot(artifacts, "winapp-144dpi")
        check(size == "1055x943", f"at 144 DPI the window is {size}, not 1055x943")
    finally:
        window.close()
        set_dpi(wine, 96)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True, help="the Linux programs (vorlisk-devsim)")
    parser.add_argument("--windows-build", required=True)
    parser.add_argument("--artifacts", required=True)
    args = parser.parse_args()
    require_root("Wine window test")
    exe, cli, driver_exe, tarvo_exe = windows_build_or_skip(
        args.windows_build, ["bin/vorlisk.exe", "bin/vorlisk-cli.exe", "tests/window-driver.exe",
                             "tests/tarvo-window.exe"])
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
        for ip, (device_text, name) in DEVICES.items():
            host = t.host(name)
            t.link(host, seg_b if ip == DEVICE_B else seg_a, f"{ip}/24")
            logs[ip] = start_devsim(host, devsim, device_text)
        display = start_xvfb(tool, "1400x1000x24")
        prefix = os.path.join(args.windows_build, "wine", "window")
        for profile in profiles(prefix):  # an earlier run's size and widths
            os.remove(profile)
        # The window's working folder, where it looks for the client's config.ini.
        folder = os.path.join(prefix, "client")
        os.makedirs(folder, exist_ok=True)
        with WineSession(tool, prefix, display=display) as wine:
            window = VorliskWindow(wine, exe, driver_exe, cwd=folder)
            try:
                tags = {ip: d["tag"] for ip, d in cli_devices(wine, cli).items()}
                rows = check_search_by_enter(window, args.artifacts)
                check_keys(tool, display, window, logs)
                check_typing_over_addresses(tool, display, window)
                check_handoff(tool, display, window, wine, tarvo_exe, tags, folder, args.artifacts)
                check_web_commands(tool, display, window, logs)
                check_cancel_and_web_failure(t, seg_a, devsim, tool, display, window, wine,
                                             args.artifacts)
                check_upgrade(tool, display, window, logs, args.artifacts)
                check_cancelled_upgrade(tool, display, window, args.artifacts)
            finally:
                window.close()
            set_profile_value(prefix, "upgrade", "UploadsAtOnce", "2")
            # An IP column wide enough for the mark of a row that changes its address.
            set_profile_value(prefix, "ListCtrls", str(IDC["list"]),
                              width_letters([50, 150, 100, 220, 80, 80, 150, 80, 90]))
            window = VorliskWindow(wine, exe, driver_exe)
            try:
                check_parallel_upgrade(tool, display, window, logs, args.artifacts)
                check_firmware_versions(tool, display, window, args.artifacts)
                check_ping(window)
                check_modify_ip(tool, window, display, window.driver.rows(), logs[DEVICE_B],
                                args.artifacts)
                check_close_request_ignored(window)
                check_export(window, wine, cli, args.artifacts)
                check_copy(tool, display, window)
                check_selection_and_focus(tool, display, window, args.artifacts)
                check_marks(t, seg_a, devsim, window, args.artifacts)
                check_marks_stay(tool, display, window, args.artifacts)
                check_auto_refresh(t, seg_a, devsim, tool, display, window, prefix,
                                   args.artifacts)
                check_assign(tool, display, window, logs, args.artifacts)
                check_as_they_come(t, seg_b, devsim, tool, display, window, args.artifacts)
                check_resize(tool, display, window, args.artifacts)
            finally:
                window.close()
                set_profile_value(prefix, "upgrade", "UploadsAtOnce", "")
            soft = VorliskWindow(wine, exe, driver_exe, ["-Soft"])
            try:
                soft.driver.ask(f"post {CLOSE_REQUEST} 0 0")
                check(soft.ended(timeout=30), "message 6024 did not end the window under -Soft")
            finally:
                soft.close()
            check_earlier_profile(wine, exe, driver_exe, prefix)
            check_chinese(wine, exe, driver_exe, prefix, args.artifacts)
            check_high_dpi(wine, exe, driver_exe, prefix, args.artifacts)
    return outcome("Wine window test")


if __name__ == "__main__":
    sys.exit(main())
