#!/bin/sh
# SPDX-License-Identifier: MIT
# A private test network for trying Vorlisk without hardware: a namespace NAME for the tool
# (10.66.0.1/24) and NAME-devices running vorlisk-devsim with the sample devices (each at its
# own address, which follows Modify IP), joined by a veth pair. Nothing is sent on the machine's
# own network. Needs root.
#   demo-network.sh up [--name NAME] [--bin DIR] [--devices FILE]
#                                        create it, start the devices, print NAME
#   demo-network.sh run [--name NAME] CMD...   run a command on the tool's side
#   demo-network.sh down [--name NAME]   remove it
# NAME is vorlisk-demo-XXXXXX (a suffix of its own) unless given; run and down take the only
# demo network there is when no --name is given.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
if [ -f "$here/devsim/sample-devices.txt" ]; then   # the source tree
    bin=${VORLISK_BIN:-$here/../build/bin}
    devices_file=$here/devsim/sample-devices.txt
else                                               # installed in /usr/libexec/vorlisk
    bin=${VORLISK_BIN:-$here/../../bin}
    devices_file=$here/../../share/vorlisk/sample-devices.txt
fi
tool_address=10.66.0.1/24

fail() {
    echo "demo-network.sh: $*" >&2
    exit 1
}

usage() {
    sed -n '7,12p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
}

exists() {
    ip netns list | awk '{ print $1 }' | grep -qxF "$1"
}

# The name given, else the only demo network present.
chosen_name() {
    if [ -n "$name" ]; then
        exists "$name" || fail "there is no demo network $name"
        echo "$name"
        return
    fi
    found=$(ip netns list | awk '$1 ~ /^vorlisk-demo-/ && $1 !~ /-devices$/ { print $1 }')
    case "$found" in
    "") fail "no demo network is up (start one with: $0 up)" ;;
    *"
"*) fail "more than one demo network is up; choose one with --name:" $found ;;
    esac
    echo "$found"
}

remove() {
    for ns in "$1-devices" "$1"; do
        ip netns pids "$ns" 2>/dev/null | xargs -r kill 2>/dev/null || true
        ip netns del "$ns" 2>/dev/null || true
    done
    rm -f "${TMPDIR:-/tmp}/$1-devsim.log"
}

# Starts devsim in the devices' namespace, logging to $log, and waits for its ready line: tee
# copies the output to a pipe until the line has been read there, then to the log alone.
start_devices() {
    ready=$(mktemp -d)
    mkfifo "$ready/out"
    setsid sh -c 'ip netns exec "$1" "$2" --own-addresses --devices "$3" < /dev/null 2>&1 |
        tee -p -a "$4" > "$5"' sh "$devices" "$bin/vorlisk-devsim" "$devices_file" "$log" \
        "$ready/out" < /dev/null > /dev/null 2>&1 &
    started=0
    grep -q -m 1 '^ready ' "$ready/out" && started=1
    rm -rf "$ready"
    [ "$started" = 1 ]
}

up() {
    name=${name:-vorlisk-demo-$(od -An -N3 -tx1 /dev/urandom | tr -d ' \n')}
    devices=$name-devices
    log=${TMPDIR:-/tmp}/$name-devsim.log
    for ns in "$name" "$devices"; do
        ! exists "$ns" || fail "the demo network $name exists already (remove it with: $0 down --name $name)"
    done
    [ -x "$bin/vorlisk-devsim" ] || fail "no vorlisk-devsim in $bin (build it with \`make programs\` or give --bin DIR)"
    [ -f "$devices_file" ] || fail "no devices file $devices_file"
    # Each address once: devices fresh from the factory share one.
    addresses=$(sed -n 's/^\([^#]*,\)\{0,1\}ip=\([0-9.]*\).*/\2/p' "$devices_file" | awk '!seen[$0]++')
    [ -n "$addresses" ] || fail "no device address (ip=...) in $devices_file"

    trap 'remove "$name"' EXIT
    ip netns add "$name"
    ip netns add "$devices"
    ip -n "$name" link add eth0 type veth peer name eth0 netns "$devices"
    ip -n "$name" addr add "$tool_address" dev eth0
    for address in $addresses; do
        ip -n "$devices" addr add "$address/24" dev eth0
    done
    for ns in "$name" "$devices"; do
        ip -n "$ns" link set lo up
        ip -n "$ns" link set eth0 up
    done
    # Lets ping use an unprivileged ICMP socket for every user in the tool's namespace.
    ip netns exec "$name" sh -c 'echo "0 2147483647" > /proc/sys/net/ipv4/ping_group_range'
    : > "$log"
    start_devices || fail "vorlisk-devsim did not start:
$(cat "$log")"
    trap - EXIT
    echo "$name"
    cat >&2 <<TEXT
Demo network $name up: the tool side has ${tool_address%/*}, the devices $(echo $addresses).
devsim logs to $log.
Try:        sudo $0 run --name $name $bin/vorlisk-cli search
Remove it:  sudo $0 down --name $name
TEXT
}

command=${1:-}
[ $# -eq 0 ] || shift
name=""
while [ $# -gt 0 ]; do
    case "$1" in
    --name) [ $# -ge 2 ] || usage; name=$2; shift 2 ;;
    --bin) [ $# -ge 2 ] && [ "$command" = up ] || usage; bin=$2; shift 2 ;;
    --devices) [ $# -ge 2 ] && [ "$command" = up ] || usage; devices_file=$2; shift 2 ;;
    --) shift; break ;;
    *) break ;;
    esac
done

case "$command" in
up)
    [ $# -eq 0 ] || usage
    up
    ;;
run)
    [ $# -gt 0 ] || usage
    name=$(chosen_name)
    exec ip netns exec "$name" "$@"
    ;;
down)
    [ $# -eq 0 ] || usage
    name=$(chosen_name)
    remove "$name"
    echo "Demo network $name removed." >&2
    ;;
*)
    usage
    ;;
esac
