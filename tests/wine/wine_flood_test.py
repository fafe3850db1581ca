#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""vorlisk-cli.exe under Wine, searching while a hostile host sends 100,000 valid replies at
50,000 a second: the search ends, lists at most the list's bound, and says on stderr how many
replies it could not read."""
import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "netns"))
import flood  # noqa: E402
from netns import check, outcome, require_root  # noqa: E402
from wine import launcher, windows_build_or_skip  # noqa: E402

WAIT_MS = 2000
MAX_LISTED = 65536


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--bin", required=True, help="the Linux programs (vorlisk-devsim)")
    parser.add_argument("--windows-build", required=True)
    args = parser.parse_args()
    require_root("Wine flood test")
    (cli,) = windows_build_or_skip(args.windows_build, ["bin/vorlisk-cli.exe"])
    figures = flood.run(args.bin, WAIT_MS, "json", cli=cli,
                        launcher=launcher(os.path.join(args.windows_build, "wine", "flood")))
    print(f"flood: {figures['flooded']}; search took {figures['wall_ms']:.0f} ms for --wait-ms "
          f"{WAIT_MS}; {figures['rows']} rows, {figures['real_found']} / {flood.REAL_DEVICES} "
          f"real devices, {figures['not_read']} replies not read")
    check(figures["exit"] == 0, f"search exited {figures['exit']}: {figures['stderr'][-400:]}")
    check(figures["flooded"] is not None, "the flooder never saw a search request")
    check(figures["not_read"] is not None,
          f"no 'replies not read' line on stderr: {figures['stderr'][-400:]!r}")
    check(0 < figures["rows"] <= MAX_LISTED, f"{figures['rows']} rows listed")
    return outcome("Wine flood test")


if __name__ == "__main__":
    sys.exit(main())
