# SPDX-License-Identifier: MIT
"""Windows programs under Wine inside a test namespace.

Wine opens sockets in its wineserver and asks for adapters in helper processes, so the prefix's
wineserver must run inside the namespace: every Wine command here, the first one that starts the
server included, runs in the host's namespace, with a prefix of the test's own in the Windows
build folder.
"""
import contextlib
import os
import shutil
import subprocess
import sys

from netns import SKIP_CODE


def windows_build_or_skip(folder, programs):
    """The paths of `programs` in the Windows build, or a skip when it or Wine is missing."""
    if shutil.which("wine") is None or shutil.which("wineserver") is None:
        print("SKIP: Wine is not installed (packages wine, wine64)")
        sys.exit(SKIP_CODE)
    paths = [os.path.join(folder, program) for program in programs]
    missing = [p for p in paths if not os.path.isfile(p)]
    if missing:
        print(f"SKIP: no Windows build ({missing[0]} is missing; `make windows` builds it)")
        sys.exit(SKIP_CODE)
    return paths


class WineSession:
    """with WineSession(host, prefix) as wine: wine.run(["prog.exe", ...])"""

    def __init__(self, host, prefix, display=None):
        """`display`: the X display of the window tests; without one, Wine shows nothing."""
        self.host = host
        prefix = os.path.abspath(prefix)
        self.env = dict(os.environ, WINEPREFIX=prefix, WINEDEBUG="-all",
                        WINEDLLOVERRIDES="mscoree,mshtml=")
        self.env.pop("DISPLAY", None)
        if display:
            self.env["DISPLAY"] = display
        os.makedirs(prefix, exist_ok=True)

    def __enter__(self):
        # A server left for this prefix by an earlier run may live in another namespace.
        self._server("-k")
        boot = self.host.run(["wine", "wineboot", "--init"], env=self.env, timeout=180)
        if boot.returncode != 0:
            print(f"SKIP: Wine cannot start here (wineboot exited {boot.returncode}): "
                  f"{boot.stderr.strip()[-200:]}")
            self._server("-k")
            sys.exit(SKIP_CODE)
        return self

    def __exit__(self, *exc):
        self._server("-k")
        return False

    def _server(self, flag):
        self.host.run(["wineserver", flag], env=self.env, timeout=30)

    def warm_up(self, program):
        """Runs `program --version`, so that a program started within the next 3 s finds the
        server and its services up: the server ends 3 s after its last program, and the next
        start then takes about a second longer. (Output goes nowhere: captured pipes would stay
        open, held by the server, until it ends.)"""
        self.host.popen(["wine", program, "--version"], env=self.env, stdout=subprocess.DEVNULL,
                        stderr=subprocess.DEVNULL).wait(timeout=60)

    def popen(self, argv, extra_env=None, **kwargs):
        """A running program, its stderr merged into its stdout."""
        env = dict(self.env, **(extra_env or {}))
        return self.host.popen(["wine"] + list(argv), env=env, stderr=subprocess.STDOUT, **kwargs)

    def run(self, argv, timeout=60, **kwargs):
        env = dict(self.env, **kwargs.pop("extra_env", {}))
        result = self.host.run(["wine"] + list(argv), env=env, timeout=timeout, **kwargs)
        # The Windows C runtime writes text mode: CR LF line ends.
        result.stdout = result.stdout.replace("\r\n", "\n")
        result.stderr = result.stderr.replace("\r\n", "\n")
        return result


def launcher(prefix):
    """For flood.run and the benches: runs a Windows program under Wine in the tool host, with a
    session on `prefix` for the length of the run, started just before it."""
    @contextlib.contextmanager
    def launch(host, program):
        with WineSession(host, prefix) as wine:
            wine.warm_up(program)
            yield ["wine", program], wine.env
    return launch
