#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""vorlisk-cli's web commands against scripted peers on loopback: an answer cut off before its
length or its last chunk, or one past the 1 MiB cap, is no value (exit 6) and never written
back by p2p set; a P2P save counts only on a 2xx status with "OK" as a word; a user name with a
control character, and an upgrade package no device could get, are usage errors before any
device is contacted; the "[Web] fail to ..." lines go to the trace channel only."""
import argparse
import os
import socket
import subprocess
import sys
import threading

OK, USAGE, UNREACHABLE, NO_VALUE = 0, 2, 3, 6
HEAD = "HTTP/1.1 200 OK\r\n\r\n"
CHUNKED = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
CUT = "the device's answer ended early"
TOO_LONG = "the device's answer is too long"
PAST_CAP = "x" * (1100 * 1024)


def with_length(body, length):
    return f"HTTP/1.1 200 OK\r\nContent-Length: {length}\r\n\r\n{body}"


class Peer:
    """A device on 127.0.0.1: answers each request by the first path prefix that matches, then
    closes; logs every request line it got."""

    def __init__(self, answers):
        self.answers = answers
        self.log = []
        self.listener = socket.create_server(("127.0.0.1", 0))
        self.listener.settimeout(30)
        self.port = self.listener.getsockname()[1]
        self.closing = False
        self.thread = threading.Thread(target=self.serve, daemon=True)
        self.thread.start()

    def serve(self):
        while not self.closing:
            try:
                connection, _ = self.listener.accept()
            except OSError:
                return
            if self.closing:
                connection.close()
                return
            with connection:
                connection.settimeout(10)
                self.answer(connection)

    def answer(self, connection):
        request = b""
        try:
            while b"\r\n\r\n" not in request:
                got = connection.recv(4096)
                if not got:
                    break
                request += got
        except OSError:
            pass
        line = request.split(b"\r\n", 1)[0].decode("latin-1")
        self.log.append(line)
        path = line.split(" ")[1] if line.count(" ") >= 2 else ""
        answer = next((a for prefix, a in self.answers if path.startswith(prefix)), "")
        try:
            connection.sendall(answer.encode("utf-8"))
        except OSError:
            pass  # a client that stopped at the cap closes first

    def close(self):
        self.closing = True
        # Wakes the accept so the thread ends now, not at its time-out.
        socket.create_connection(("127.0.0.1", self.port)).close()
        self.thread.join(timeout=30)
        self.listener.close()


# (name, command after the host, the peer's answers, exit, stdout has, stderr has)
CASES = [
    ("firmware whole", ["firmware"],
     [("/vb.htm?paratest", with_length("firmwareversion=V3.3.1\r\n", 24))], OK, "V3.3.1\n", ""),
    ("firmware short of its length", ["firmware"],
     [("/vb.htm?paratest", with_length("firmwareversion=V3.3", 40))], NO_VALUE, "", CUT),
    ("firmware in a chunk", ["firmware"],
     [("/vb.htm?paratest", CHUNKED + "20\r\nfirmwareversion=V1.2")], NO_VALUE, "", CUT),
    ("firmware before the last chunk", ["firmware"],
     [("/vb.htm?paratest", CHUNKED + "14\r\nfirmwareversion=V1.2\r\n")], NO_VALUE, "", CUT),
    ("firmware past the cap", ["firmware"],
     [("/vb.htm?paratest", HEAD + "firmwareversion=V1.2\r\n" + PAST_CAP)], NO_VALUE, "",
     TOO_LONG),
    ("p2p get with a cut ID", ["p2p", "get"],
     [("/vb.htm?gethkp2pid", with_length("gethkp2pid=cam01:se", 60)),
      ("/vb.htm?gethkp2pserverurl", HEAD + "gethkp2pserverurl=p2p.example\r\n")],
     NO_VALUE, "", CUT),
    ("p2p set on a 500 BROKEN", ["p2p", "set", "--user", "cam01", "--server", "p2p.example"],
     [("/vb.htm?hkp2pid", "HTTP/1.1 500 Internal Server Error\r\n\r\nBROKEN")],
     NO_VALUE, "P2P save fail\n", ""),
    ("p2p set on a 404 LOOKUP", ["p2p", "set", "--user", "cam01", "--server", "p2p.example"],
     [("/vb.htm?hkp2pid", "HTTP/1.1 404 Not Found\r\n\r\nLOOKUP")],
     NO_VALUE, "P2P save fail\n", ""),
    ("p2p set on a bare OK", ["p2p", "set", "--user", "cam01", "--server", "p2p.example"],
     [("/vb.htm?hkp2pid", "OK\r\n")], OK, "P2P save ok\n", ""),
    ("p2p set on a cut OK", ["p2p", "set", "--user", "cam01", "--server", "p2p.example"],
     [("/vb.htm?hkp2pid", with_length("OK", 10))], NO_VALUE, "P2P save fail\n", CUT),
]


def run(cli, argv, env=None):
    """The command with none of the caller's VORLISK_ settings, the P2P password and `env`."""
    clean = {k: v for k, v in os.environ.items() if not k.startswith("VORLISK_")}
    return subprocess.run([cli] + argv, capture_output=True, text=True, timeout=60,
                          stdin=subprocess.DEVNULL,
                          env=dict(clean, VORLISK_P2P_PASSWORD="secret", **(env or {})))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True)
    cli = os.path.join(parser.parse_args().bin, "vorlisk-cli")
    failures = []

    def check(condition, message):
        if not condition:
            failures.append(message)

    for name, command, answers, code, out, err in CASES:
        peer = Peer(answers)
        try:
            result = run(cli, command[:2] + ["127.0.0.1", "--port", str(peer.port)] + command[2:]
                         if command[0] == "p2p" else
                         command + ["127.0.0.1", "--port", str(peer.port)])
        finally:
            peer.close()
        check(result.returncode == code and result.stdout.startswith(out) and
              (out or result.stdout == "") and err in result.stderr,
              f"{name}: rc={result.returncode} out={result.stdout[:200]!r} "
              f"err={result.stderr[:300]!r}")

    # Without --server the device's server is read first: from a cut answer nothing is saved.
    peer = Peer([("/vb.htm?gethkp2pserverurl", with_length("gethkp2pserverurl=p2p.exa", 60)),
                 ("/vb.htm?hkp2pid", HEAD + "OK")])
    try:
        result = run(cli, ["p2p", "set", "127.0.0.1", "--port", str(peer.port), "--user", "cam01"])
    finally:
        peer.close()
    saves = [line for line in peer.log if "hkp2pid=" in line]
    check(result.returncode == NO_VALUE and CUT in result.stderr and saves == [] and
          "P2P save ok" not in result.stdout,
          f"p2p set from a cut server: rc={result.returncode} out={result.stdout!r} "
          f"err={result.stderr!r} saves={saves}")

    # Refused before anything is sent.
    peer = Peer([("/", HEAD + "firmwareversion=V1\r\n")])
    empty = os.path.join(os.environ.get("TMPDIR", "/tmp"), f"vorlisk-empty-{os.getpid()}.package")
    open(empty, "wb").close()
    try:
        port = str(peer.port)
        refusals = [
            (["firmware", "127.0.0.1", "--port", port, "--user", "admin\r\nX-Evil: 1"], {},
             "--user: the HTTP user name holds a control character"),
            (["firmware", "127.0.0.1", "--port", port, "--http-user", "ad\tmin"], {},
             "--http-user: the HTTP user name holds a control character"),
            (["firmware", "127.0.0.1", "--port", port], {"VORLISK_HTTP_USER": "admin\n"},
             "VORLISK_HTTP_USER: the HTTP user name holds a control character"),
            (["upgrade", "--package", empty + ".missing", "127.0.0.1:" + port], {},
             f"--package {empty}.missing: the package file cannot be read"),
            (["upgrade", "--package", os.path.dirname(empty), "127.0.0.1:" + port], {},
             "the package file cannot be read"),
            (["upgrade", "--package", empty, "127.0.0.1:" + port], {},
             f"--package {empty}: the package file is empty"),
        ]
        for argv, env, message in refusals:
            result = run(cli, argv, env)
            check(result.returncode == USAGE and message in result.stderr and
                  result.stdout == "",
                  f"{argv} {env}: rc={result.returncode} out={result.stdout!r} "
                  f"err={result.stderr!r}")
    finally:
        os.unlink(empty)
        peer.close()
    check(peer.log == [], f"a refused command reached the device: {peer.log}")

    # A refused connection: one readable line on stderr; the [Web] line only in the trace.
    unused = socket.create_server(("127.0.0.1", 0))
    port = str(unused.getsockname()[1])
    unused.close()
    quiet = run(cli, ["firmware", "127.0.0.1", "--port", port])
    check(quiet.returncode == UNREACHABLE and quiet.stderr ==
          "vorlisk-cli firmware: the device cannot be reached (connection refused or no route)\n",
          f"refused connection: rc={quiet.returncode} err={quiet.stderr!r}")
    traced = run(cli, ["firmware", "127.0.0.1", "--port", port], {"VORLISK_TRACE": "1"})
    check("[Web] fail to connect, error = " in traced.stderr,
          f"the trace lacks the failure line: {traced.stderr!r}")

    for failure in failures:
        print("FAIL:", failure)
    print("web answers test:", "failed" if failures else "passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
