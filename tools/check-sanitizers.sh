#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds core, CLI and devsim with AddressSanitizer, UndefinedBehaviorSanitizer and libFuzzer's
# coverage (clang, no Qt) into BUILD, runs their tests, then every fuzz target from its seed
# corpus for its fixed runs and seed. Any sanitizer report fails, also one from a process whose
# exit status a test does not look at: every report goes to a file under BUILD/sanitizer-reports.
# Usage: check-sanitizers.sh BUILD JOBS
set -eu
build=$1 jobs=$2
source_dir=$(cd "$(dirname "$0")/.." && pwd)
reports="$build/sanitizer-reports"

CC=clang CXX=clang++ cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVORLISK_GUI=OFF -DVORLISK_FUZZ=ON > /dev/null
# The GUI-free build must not even look for Qt.
if grep -q '^Qt6_DIR:PATH=/' "$build/CMakeCache.txt"; then
    echo "check-sanitizers: the build without the window found Qt; it must not need it" >&2
    exit 1
fi
cmake --build "$build" -j "$jobs"

rm -rf "$reports"
mkdir -p "$reports"
reports=$(cd "$reports" && pwd)
export ASAN_OPTIONS="log_path=$reports/asan:detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1"
export UBSAN_OPTIONS="log_path=$reports/ubsan:halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$source_dir/tools/sanitizers/lsan.supp:print_suppressions=0"

status=0
(cd "$build" && ctest --output-on-failure -j "$jobs" --timeout 600 -LE fuzz) || status=1
(cd "$build" && ctest --output-on-failure -j "$jobs" --timeout 600 -L fuzz) || status=1
for report in "$reports"/*; do
    [ -e "$report" ] || continue
    echo "=== sanitizer report $report"
    cat "$report"
    status=1
done
[ "$status" -eq 0 ] && echo "check-sanitizers: no sanitizer report, every test and fuzz run passed"
exit "$status"
