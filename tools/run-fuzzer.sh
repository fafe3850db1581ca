#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs one fuzz target repeatably: a fresh work corpus seeded from the tree's corpus, a fixed
# number of runs and a fixed seed. Usage: run-fuzzer.sh TARGET SEED_DIR WORK_DIR RUNS
set -eu
target=$1 seeds=$2 work=$3 runs=$4
if [ ! -d "$seeds" ]; then
    echo "run-fuzzer.sh: no seed corpus at $seeds (every target keeps a few seeds in the tree)" >&2
    exit 1
fi
rm -rf "$work"
mkdir -p "$work"
# The same run twice needs the same addresses (compare tables are keyed by code address) and no
# re-reading of the corpus on a timer.
fixed_addresses=""
setarch -R true 2>/dev/null && fixed_addresses="setarch -R"
# New inputs go to the work folder (the first one named), never into the tree.
exec $fixed_addresses "$target" -runs="$runs" -seed=1 -reload=0 -print_final_stats=1 \
    -artifact_prefix="$work/" "$work" "$seeds"
