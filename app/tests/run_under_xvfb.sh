#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs a test program on an X server of its own; skips (77) when Xvfb is not installed.
# VORLISK_XVFB_SCREEN sets the screen (default 800x700x24).
command -v xvfb-run >/dev/null 2>&1 || { echo "SKIP: xvfb-run is not installed"; exit 77; }
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
screen=${VORLISK_XVFB_SCREEN:-800x700x24}
XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=xcb exec xvfb-run -a -s "-screen 0 $screen -nolisten tcp" "$@"
