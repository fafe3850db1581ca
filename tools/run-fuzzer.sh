#!/bin/sh
# Runs one fuzz target repeatably: a fresh work corpus seeded from the tree's corpus, a fixed
# number of runs and a fixed seed. Usage: run-fuzzer.sh TARGET SEED_DIR WORK_DIR RUNS
set -eu
target=$1 seeds=$2 work=$3 runs=$4
rm -rf "$work"
mkdir -p "$work"
# New inputs go to the work folder (the first one named), never into the tree.
exec "$target" -runs="$runs" -seed=1 -print_final_stats=1 -artifact_prefix="$work/" \
    "$work" "$seeds"
