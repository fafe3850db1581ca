#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The Windows programs import only DLLs every Windows 10 and 11 has: no mingw runtime, no zlib
DLL beside them."""
import argparse
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "netns"))
from netns import SKIP_CODE, check, outcome  # noqa: E402

OBJDUMP = "x86_64-w64-mingw32-objdump"
SYSTEM_DLLS = {"kernel32.dll", "msvcrt.dll", "ws2_32.dll", "iphlpapi.dll", "shell32.dll",
               "user32.dll", "advapi32.dll", "gdi32.dll", "comctl32.dll",
               "comdlg32.dll"}
PROGRAMS = ["vorlisk-cli.exe", "vorlisk-devsim.exe", "vorlisk.exe"]


def imports(program):
    dump = subprocess.run([OBJDUMP, "-p", program], capture_output=True, text=True, check=True,
                          timeout=60).stdout
    return {line.split(":", 1)[1].strip().lower() for line in dump.splitlines()
            if line.strip().startswith("DLL Name:")}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--windows-build", required=True)
    args = parser.parse_args()
    paths = [os.path.join(args.windows_build, "bin", p) for p in PROGRAMS]
    if shutil.which(OBJDUMP) is None or not all(os.path.isfile(p) for p in paths):
        print(f"SKIP: no Windows build or no {OBJDUMP} (`make windows` makes both)")
        return SKIP_CODE
    for path in paths:
        found = imports(path)
        print(f"{os.path.basename(path)} imports {' '.join(sorted(found))}")
        check(found and found <= SYSTEM_DLLS,
              f"{os.path.basename(path)} imports non-system DLLs: {sorted(found - SYSTEM_DLLS)}")
    return outcome("Windows imports")


if __name__ == "__main__":
    sys.exit(main())
