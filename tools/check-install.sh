#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs a Vorlisk .deb with apt into a fresh Debian 12 chroot (mmdebstrap, from the Debian
# mirrors this machine's apt uses), runs the installed programs there, removes the package and
# checks that none of its files is left. A second fresh chroot builds the source tree as a
# packager would, without tests and without the window, from nothing but the compiler, CMake,
# zlib and scdoc. Both chroots are thrown away. Needs root.
set -eu
if [ $# -ne 1 ] || [ ! -f "$1" ]; then
    echo "usage: $0 build/vorlisk_VERSION_ARCH.deb" >&2
    exit 2
fi
deb=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
source_tree=$(dirname "$here")

# "deb URL SUITE main" for each Debian 12 suite this machine's apt knows.
sources=$(apt-cache policy | awk '$3 ~ /^bookworm(-updates|-security)?\/main$/ && !seen[$3]++ {
    split($3, suite, "/"); printf "deb %s %s main\n", $2, suite[1] }')
[ -n "$sources" ] || { echo "no Debian 12 mirror in this machine's apt sources" >&2; exit 1; }

if command -v hardening-check > /dev/null; then
    unpacked=$(mktemp -d)
    trap 'rm -rf "$unpacked"' EXIT
    dpkg-deb -x "$deb" "$unpacked"
    # Control-flow protection is not among Debian 12's dpkg-buildflags.
    hardening-check --nocfprotection "$unpacked"/usr/bin/*
else
    echo "hardening-check (devscripts) missing: binaries not checked"
fi

echo "== installing $(basename "$deb") into a fresh Debian 12"
mmdebstrap --variant=apt --mode=root --quiet \
    --customize-hook="copy-in '$deb' /tmp" \
    --customize-hook="copy-in '$here/check-install-inside.sh' /tmp" \
    --customize-hook="chroot \"\$1\" sh /tmp/check-install-inside.sh /tmp/$(basename "$deb")" \
    bookworm /dev/null "$sources"

echo "== building without tests and without the window in a fresh Debian 12"
archive=$(mktemp --suffix=.tar)
git -C "$source_tree" archive --format=tar --prefix=vorlisk/ HEAD > "$archive"
mmdebstrap --variant=apt --mode=root --quiet \
    --include=build-essential,cmake,zlib1g-dev,scdoc \
    --customize-hook="copy-in '$archive' /tmp" \
    --customize-hook="chroot \"\$1\" sh -euc 'cd /tmp && tar xf $(basename "$archive") &&
        cmake -S vorlisk -B build -DBUILD_TESTING=OFF -DVORLISK_GUI=OFF > /dev/null &&
        cmake --build build -j \$(nproc) > /dev/null &&
        DESTDIR=/tmp/root cmake --install build --prefix /usr > /dev/null &&
        /tmp/root/usr/bin/vorlisk-cli --version && /tmp/root/usr/bin/vorlisk-devsim --version'" \
    bookworm /dev/null "$sources"
rm -f "$archive"
echo "check-install: passed"
