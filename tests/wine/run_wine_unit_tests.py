#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The core unit tests built for Windows, run with Wine in a namespace that has only loopback."""
import argparse
import os
import sys
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "netns"))
from netns import Topology, check, outcome, require_root  # noqa: E402
from wine import WineSession, windows_build_or_skip  # noqa: E402

PARALLEL_PROGRAMS = 4


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--windows-build", required=True)
    args = parser.parse_args()
    require_root("Wine unit tests")
    tests_folder = os.path.join(os.path.abspath(args.windows_build), "tests")
    (listing,) = windows_build_or_skip(tests_folder, ["windows-tests.txt"])
    with open(listing) as f:
        programs = windows_build_or_skip(tests_folder, [line.strip() for line in f if line.strip()])

    with Topology("wunit") as topology:
        host = topology.host("win")
        with WineSession(host, os.path.join(args.windows_build, "wine", "unit")) as wine:
            # Side by side, as ctest runs the Linux ones; the reports in the listing's order.
            with ThreadPoolExecutor(max_workers=PARALLEL_PROGRAMS) as pool:
                results = list(pool.map(lambda p: wine.run([p], timeout=300), programs))
            for program, result in zip(programs, results):
                name = os.path.basename(program)
                summary = [l for l in result.stdout.splitlines() if l.startswith("[  ")][-1:]
                print(f"{name}: exit {result.returncode} {' '.join(summary)}")
                if not check(result.returncode == 0, f"{name} failed under Wine"):
                    print(result.stdout[-4000:], result.stderr[-2000:])
    return outcome("Wine unit tests")


if __name__ == "__main__":
    sys.exit(main())
