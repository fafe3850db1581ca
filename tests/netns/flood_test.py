#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""A search under a flood of 100,000 distinct valid replies still lists every real device and
ends soon after its deadline, with the list capped and the rest counted on stderr."""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import flood  # noqa: E402
from netns import check, outcome, require_root  # noqa: E402

WAIT_MS = 2000
MAX_LISTED = 65536


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--bin", required=True)
    # Generous, so the test catches a search that overruns, not a slow machine.
    parser.add_argument("--allowed-past-ms", type=int, default=2000)
    args = parser.parse_args()
    require_root("flood test")
    figures = flood.run(args.bin, WAIT_MS)
    print(f"flood: {figures['flooded']}; search took {figures['wall_ms']:.0f} ms for "
          f"--wait-ms {WAIT_MS}; {figures['rows']} rows, {figures['real_found']} / "
          f"{flood.REAL_DEVICES} real devices, {figures['left_out']} left out, peak "
          f"{figures['peak_mib']:.1f} MiB")
    check(figures["exit"] == 0, f"search exited {figures['exit']}: {figures['stderr'][-400:]}")
    check(figures["flooded"] is not None, "the flooder never saw a search request")
    check(figures["real_found"] == flood.REAL_DEVICES,
          f"only {figures['real_found']} of {flood.REAL_DEVICES} real devices listed")
    check(figures["past_deadline_ms"] <= args.allowed_past_ms,
          f"search ended {figures['past_deadline_ms']:.0f} ms past its deadline")
    check(figures["rows"] <= MAX_LISTED, f"{figures['rows']} rows listed, more than {MAX_LISTED}")
    check(figures["rows"] < MAX_LISTED or figures["left_out"] > 0,
          "a full list without a left-out count on stderr")
    return outcome("flood test")


if __name__ == "__main__":
    sys.exit(main())
