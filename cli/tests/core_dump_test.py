#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""A vorlisk-cli process that holds an HTTP or P2P password is not dumpable: while it waits for
a loopback test device's answer, its /proc entries belong to root, not to the user it runs as
(Linux gives a non-dumpable process's entries to root). Run as a user other than root (as root,
every entry is root's anyway), so under root it drops to nobody with setpriv. A process of the
same user that holds no password shows the other case, so the check can tell them apart."""
import argparse
import os
import shutil
import socket
import subprocess
import sys
import tempfile

SKIP = 77
NOBODY = 65534
WAIT = 20  # seconds: a bound, never a pause


def as_other_user():
    """The prefix that runs a command as a user other than root; None when it cannot."""
    if os.geteuid() != 0:
        return []
    setpriv = shutil.which("setpriv")
    if not setpriv:
        return None
    return [setpriv, f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups", "--"]


def entry_owner(pid):
    return os.stat(f"/proc/{pid}/status").st_uid


def check_holds_no_dump(cli, prefix, command, stdin_text):
    """Starts `command` against a device that accepts and says nothing until the owner of the
    process's /proc entry has been read; returns a failure text or None."""
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    listener.settimeout(WAIT)
    port = listener.getsockname()[1]
    env = dict(os.environ, VORLISK_HTTP_PASSWORD="core-dump-secret")
    argv = prefix + [cli] + command + ["127.0.0.1", "--port", str(port),
                                       "--timeout-ms", str(WAIT * 1000)]
    process = subprocess.Popen(argv, env=env, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, text=True)
    try:
        process.stdin.write(stdin_text)
        process.stdin.close()
        # Connected: the password was read, and the request is on its way.
        connection, _ = listener.accept()
        owner = entry_owner(process.pid)
        # Closed without an answer, and no listener for a second request: the command ends.
        connection.close()
        listener.close()
        process.wait(timeout=WAIT)
    finally:
        listener.close()
        if process.poll() is None:
            process.kill()
            process.wait()
    if owner != 0:
        return f"{command}: /proc/{process.pid} belongs to uid {owner}: the process is dumpable"
    return None


def control_owner(prefix):
    """The owner of the entry of a dumpable process run the same way, once it says it runs."""
    control = subprocess.Popen(prefix + ["/bin/sh", "-c", "echo ready; exec cat"],
                               stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    try:
        if control.stdout.readline() != "ready\n":
            return None
        return entry_owner(control.pid)
    finally:
        control.stdin.close()
        control.wait(timeout=WAIT)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bin", required=True)
    args = parser.parse_args()
    if not sys.platform.startswith("linux"):
        print("SKIP: non-dumpable processes are a Linux matter")
        return SKIP
    prefix = as_other_user()
    if prefix is None:
        print("SKIP: running as root without setpriv to drop to another user")
        return SKIP
    # The other user may not reach the build tree: run a copy from a folder it can read.
    with tempfile.TemporaryDirectory() as folder:
        os.chmod(folder, 0o755)
        cli = os.path.join(folder, "vorlisk-cli")
        shutil.copy2(os.path.join(args.bin, "vorlisk-cli"), cli)
        os.chmod(cli, 0o755)
        if control_owner(prefix) in (0, None):
            print("SKIP: a dumpable process of the other user cannot be told apart here")
            return SKIP
        failures = [failure for failure in (
            check_holds_no_dump(cli, prefix, ["firmware"], ""),
            check_holds_no_dump(cli, prefix, ["p2p", "get"], ""),
            check_holds_no_dump(cli, prefix, ["p2p", "set", "--user", "cam01",
                                              "--password-stdin"], "p2p-secret\n"),
        ) if failure]
    for failure in failures:
        print("FAIL:", failure)
    if failures:
        return 1
    print("core dump test: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
