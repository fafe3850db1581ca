#!/bin/sh
# Runs a test program on an X server of its own; skips (77) when Xvfb is not installed.
command -v xvfb-run >/dev/null 2>&1 || { echo "SKIP: xvfb-run is not installed"; exit 77; }
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=xcb exec xvfb-run -a -s "-screen 0 800x700x24 -nolisten tcp" "$@"
