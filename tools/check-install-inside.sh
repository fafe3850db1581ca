#!/bin/sh
# SPDX-License-Identifier: MIT
# Run by check-install.sh inside the fresh chroot: install, use, remove, look for leftovers.
set -eu
deb=$1
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
# man-db, bash-completion and zsh to check the manual page and Tab completion as users see them.
apt-get install -y -q man-db bash-completion zsh > /dev/null
apt-get install -y -q "$deb"

set -x
vorlisk-cli --version
vorlisk-cli search --help > /dev/null
vorlisk-devsim --version
vorlisk --version
env -u DISPLAY vorlisk --help > /dev/null
man -P cat vorlisk-cli | grep -q 'vorlisk-cli - find and set up'
man -w vorlisk vorlisk-devsim vorlisk-demo
offered=$(bash -c '. /usr/share/bash-completion/bash_completion
    _completion_loader vorlisk-cli
    COMP_WORDS=(vorlisk-cli up); COMP_CWORD=1; _vorlisk_cli; echo "${COMPREPLY[*]}"')
[ "$offered" = upgrade ]
zsh -fc 'autoload -Uz compinit && compinit -u && [ "${_comps[vorlisk-cli]}" = _vorlisk-cli ]'
set +x

files=$(dpkg-query -L vorlisk)
apt-get remove -y -q vorlisk > /dev/null
left=0
for path in $files; do
    if [ -L "$path" ] || { [ -e "$path" ] && [ ! -d "$path" ]; }; then
        echo "left behind: $path"
        left=1
    fi
done
[ ! -e /usr/share/doc/vorlisk ] || { echo "left behind: /usr/share/doc/vorlisk"; left=1; }
exit $left
