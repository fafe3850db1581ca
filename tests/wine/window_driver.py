# SPDX-License-Identifier: MIT
"""The Vorlisk window under Wine, read and driven through window-driver.exe (one process of the
same wineserver that answers one command a line) and, for typing, xdotool."""
import os
import struct
import subprocess
import zlib

from netns import Lines


class DriverError(Exception):
    pass


class WindowDriver:
    def __init__(self, wine, driver_exe):
        self.process = wine.popen([driver_exe], stdin=subprocess.PIPE)
        self.lines = Lines(self.process)
        self._seen = 0
        first = self._next_line(timeout=60)
        if first != "ready":
            raise DriverError(f"window-driver did not start: {first!r} {self.lines.snapshot()}")

    def _next_line(self, timeout=30):
        line = self.lines.wait_for(lambda l: True, timeout=timeout, start=self._seen)
        if line is None:
            raise DriverError(f"no answer from window-driver: {self.lines.snapshot()[-5:]}")
        self._seen += 1
        return line.rstrip("\r")

    def ask(self, command):
        """The answer's text after "ok"; DriverError for an "error" answer."""
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()
        answer = self._next_line()
        if not answer.startswith("ok"):
            raise DriverError(f"{command}: {answer}")
        return answer[3:]

    def rows(self, list_id=None):
        count = int(self.ask("rows" + ("" if list_id is None else f" {list_id}")))
        return [self._next_line().split("\t") for _ in range(count)]

    def target(self, title=""):
        """The id commands act on the open dialog titled `title`, on the window without one."""
        self.ask(f"target {title}".rstrip())

    def text(self, control):
        return self.ask(f"text {control}")

    def press(self, control):
        self.ask(f"press {control}")

    def point(self, control, row=None):
        x, y = self.ask(f"point {control}" + ("" if row is None else f" {row}")).split()
        return int(x), int(y)

    def box(self, answer="ok"):
        """(title, text) of the open message box, which is answered."""
        title, _, text = self.ask(f"box {answer}").partition("\t")
        return title, text

    def close(self):
        if self.process.poll() is None:
            self.process.stdin.close()
            self.process.wait(timeout=30)


def xdotool(host, display, *args):
    """xdotool in `host`'s namespace, where the X server's abstract socket is."""
    result = host.run(["xdotool"] + [str(a) for a in args], env=dict(os.environ, DISPLAY=display))
    if result.returncode != 0:
        raise DriverError(f"xdotool {args}: {result.stderr.strip()}")


def bmp_to_png(bmp_path, png_path):
    """A 24-bit bottom-up BMP (the driver's screenshot) as a PNG file."""
    with open(bmp_path, "rb") as f:
        data = f.read()
    offset, = struct.unpack_from("<I", data, 10)
    width, height = struct.unpack_from("<ii", data, 18)
    stride = (width * 3 + 3) & ~3
    raw = bytearray()
    for y in range(height - 1, -1, -1):
        row = data[offset + y * stride: offset + y * stride + width * 3]
        raw.append(0)
        for x in range(0, len(row), 3):
            raw += bytes((row[x + 2], row[x + 1], row[x]))

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    with open(png_path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(bytes(raw), 6)) + chunk(b"IEND", b""))
