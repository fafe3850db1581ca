#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs the missing Debian packages of the lists named (tools/debian-packages/NAME.txt;
# sudo when not root): `install-deps.sh window` for the programs alone, `window tests packaging
# windows` for everything.
set -eu
folder="$(dirname "$0")/debian-packages"
[ $# -gt 0 ] || { echo "usage: $0 window|tests|packaging|windows..." >&2; exit 2; }
missing=""
for name in "$@"; do
    [ -f "$folder/$name.txt" ] || { echo "$0: no package list $folder/$name.txt" >&2; exit 2; }
    for package in $(grep -v '^#' "$folder/$name.txt"); do
        status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
        [ "$status" = "install ok installed" ] || missing="$missing $package"
    done
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
$sudo apt-get -o DPkg::Lock::Timeout=600 update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends $missing
