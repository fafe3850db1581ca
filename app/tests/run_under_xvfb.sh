#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs a test program on an X server of its own; skips (77) when Xvfb is not installed.
# VORLISK_XVFB_SCREEN sets the screen (default 800x700x24).
command -v Xvfb >/dev/null 2>&1 || { echo "SKIP: Xvfb is not installed"; exit 77; }
runtime=$(mktemp -d)
screen=${VORLISK_XVFB_SCREEN:-800x700x24}
# The server chooses a free display itself and writes its number: tests that start servers at
# the same moment never pick the same one, as a search for a free lock file can.
mkfifo "$runtime/display"
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$runtime/display" 2>"$runtime/xvfb.log" &
server=$!
trap 'kill $server 2>/dev/null; wait $server 2>/dev/null; rm -rf "$runtime"' EXIT
if ! read -r display < "$runtime/display"; then
    echo "Xvfb did not start:" >&2
    cat "$runtime/xvfb.log" >&2
    exit 1
fi
DISPLAY=:$display XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=xcb "$@"
