#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""A packager's configurations: -DBUILD_TESTING=OFF looks for neither GoogleTest, Qt Test nor
Python and registers no test; -DVORLISK_GUI=OFF also looks for no Qt and no xcb."""
import argparse
import os
import re
import subprocess
import sys
import tempfile

# (options, cache entries that must not appear)
CASES = [
    (["-DBUILD_TESTING=OFF"], ["GTest_DIR", "_Python3_EXECUTABLE", "Qt6Test_DIR"]),
    (["-DBUILD_TESTING=OFF", "-DVORLISK_GUI=OFF"],
     ["GTest_DIR", "_Python3_EXECUTABLE", "Qt6_DIR", "Qt6Widgets_DIR", "RSVG_CONVERT",
      "pkgcfg_lib_XCB_xcb"]),
]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    args = parser.parse_args()
    failures = []
    for options, unwanted in CASES:
        with tempfile.TemporaryDirectory(prefix="vorlisk-packager-") as build:
            result = subprocess.run(["cmake", "-S", args.source, "-B", build, *options],
                                    capture_output=True, text=True, timeout=120)
            if result.returncode != 0:
                failures.append(f"{' '.join(options)}: configure failed\n{result.stderr}")
                continue
            with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as file:
                cache = file.read()
            for entry in unwanted:
                if re.search(rf"^{re.escape(entry)}:", cache, re.MULTILINE):
                    failures.append(f"{' '.join(options)}: looked for {entry}")
            if os.path.exists(os.path.join(build, "CTestTestfile.cmake")):
                failures.append(f"{' '.join(options)}: tests are registered")
    for failure in failures:
        print("FAIL", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
