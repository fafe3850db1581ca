#!/bin/sh
# SPDX-License-Identifier: MIT
# Fails, saying what to do instead, when there is no display for the window. With --local a
# display over TCP (as `ssh -X` gives) is refused too: a network namespace cannot reach it.
set -eu
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    cat >&2 <<'TEXT'
No display: neither DISPLAY nor WAYLAND_DISPLAY is set, so the Vorlisk window cannot open here.
- Without a desktop, vorlisk-cli has every command of the window:
  `make programs && build-run/bin/vorlisk-cli search` (or `vorlisk-cli search` when installed).
- Over SSH, log in with `ssh -X` (or `ssh -Y`) to show the window on your own screen.
TEXT
    exit 1
fi
if [ "${1:-}" = --local ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    case "$DISPLAY" in
    :* | unix:* | /*) ;;
    *)
        cat >&2 <<TEXT
The display $DISPLAY is reached over TCP (as \`ssh -X\` gives), and the demo's network
namespace cannot reach this machine's localhost. Run the demo at the machine's own desktop, or
use vorlisk-cli in the demo network: \`vorlisk-demo -- vorlisk-cli search\` (in the source
tree \`tools/vorlisk-demo --bin build-run/bin -- vorlisk-cli search\`).
TEXT
        exit 1
        ;;
    esac
fi
