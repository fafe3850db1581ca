#!/bin/sh
# SPDX-License-Identifier: MIT
# A private test network for trying Vorlisk without hardware: a namespace "vorlisk-demo" for
# the tool and one "vorlisk-demo-devices" running vorlisk-devsim with the sample devices, joined
# by a veth pair. Nothing is sent on the machine's own network. Needs root.
#   tools/demo-network.sh up      create it and start the devices
#   tools/demo-network.sh run CMD run a command on the tool's side (e.g. build/bin/vorlisk)
#   tools/demo-network.sh down    remove it
set -eu
here=$(cd "$(dirname "$0")" && pwd)
bin="${VORLISK_BIN:-$here/../build/bin}"
tool=vorlisk-demo
devices=vorlisk-demo-devices

case "${1:-}" in
up)
    ip netns add "$tool"
    ip netns add "$devices"
    ip -n "$tool" link add eth0 type veth peer name eth0 netns "$devices"
    ip -n "$tool" addr add 10.66.0.1/24 dev eth0
    for host in 21 22 23 24 25; do
        ip -n "$devices" addr add "10.66.0.$host/24" dev eth0
    done
    for ns in "$tool" "$devices"; do
        ip -n "$ns" link set lo up
        ip -n "$ns" link set eth0 up
    done
    ip netns exec "$devices" setsid "$bin/vorlisk-devsim" --devices "$here/devsim/sample-devices.txt" \
        > /tmp/vorlisk-demo-devsim.log 2>&1 < /dev/null &
    echo "Demo network up; devsim logs to /tmp/vorlisk-demo-devsim.log."
    echo "Try: sudo $0 run $bin/vorlisk-cli search"
    ;;
run)
    shift
    exec ip netns exec "$tool" "$@"
    ;;
down)
    ip netns pids "$devices" 2>/dev/null | xargs -r kill
    ip netns del "$devices" 2>/dev/null || true
    ip netns del "$tool" 2>/dev/null || true
    echo "Demo network removed."
    ;;
*)
    sed -n '2,8p' "$0"
    exit 2
    ;;
esac
