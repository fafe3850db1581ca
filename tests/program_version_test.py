#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Every program answers --version with "NAME VERSION" and exit 0; the window answers --version
and --help without a display."""
import argparse
import os
import subprocess
import sys

PROGRAMS = ["vorlisk-cli", "vorlisk-devsim", "vorlisk"]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True)
    parser.add_argument("--version", required=True)
    args = parser.parse_args()
    # No display of any kind: a program that needed one would fail here.
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    failures = []
    for name in PROGRAMS:
        path = os.path.join(args.bin, name)
        if not os.path.exists(path):
            print(f"{name} not built; skipped")
            continue
        result = subprocess.run([path, "--version"], env=env, capture_output=True, text=True,
                                timeout=30)
        if result.returncode != 0 or result.stdout != f"{name} {args.version}\n":
            failures.append(f"{name} --version: rc={result.returncode} out={result.stdout!r} "
                            f"err={result.stderr!r}")
    window = os.path.join(args.bin, "vorlisk")
    if os.path.exists(window):
        result = subprocess.run([window, "--help"], env=env, capture_output=True, text=True,
                                timeout=30)
        if result.returncode != 0 or not result.stdout.startswith("Usage: vorlisk "):
            failures.append(f"vorlisk --help: rc={result.returncode} err={result.stderr!r}")
    for failure in failures:
        print("FAIL:", failure)
    print("program version test:", "passed" if not failures else f"{len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
