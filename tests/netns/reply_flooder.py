#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""A hostile host: on the first search request, sends COUNT valid device replies with distinct IP
texts and MACs to the requester at a fixed RATE a second, then reports and exits.

Runs inside a test namespace. Bounded in count and time: it stops after COUNT replies or
--max-seconds, whichever comes first.
Usage: reply_flooder.py [--count N] [--rate R] [--max-seconds S]
"""
import argparse
import socket
import struct
import time

MAGIC_A = b"kestrelwave\0"
TICK = 0.005  # seconds per paced batch


def flood_reply(template, n):
    record = bytearray(template)
    ip = f"172.{16 + n // 65536}.{n // 256 % 256}.{n % 256}".encode()
    record[60:60 + len(ip)] = ip
    record[23:29] = bytes([0x06, 0xF0]) + struct.pack(">I", n)
    return bytes(record)


def template():
    record = bytearray(336)
    record[0:12] = MAGIC_A
    record[12] = 1
    record[13:21] = b"IPCAMERA"
    record[90:95] = b"flood"
    struct.pack_into(">II", record, 156, 80, 554)
    record[164] = 1
    return bytes(record)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--count", type=int, default=100000)
    parser.add_argument("--rate", type=int, default=50000)
    parser.add_argument("--max-seconds", type=float, default=30.0)
    args = parser.parse_args()
    base = template()
    replies = [flood_reply(base, n) for n in range(args.count)]

    server = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.setsockopt(socket.SOL_SOCKET, socket.SO_SNDBUF, 1 << 22)
    server.bind(("0.0.0.0", 6789))
    print("ready", flush=True)
    while True:
        data, requester = server.recvfrom(2048)
        if len(data) == 256 and data[12] == 2:
            break

    per_tick = max(1, int(args.rate * TICK))
    start = time.monotonic()
    sent = failed = 0
    while sent + failed < args.count and time.monotonic() - start < args.max_seconds:
        # Paced by the clock: batch k leaves no earlier than k ticks after the start.
        due = start + (sent + failed) / per_tick * TICK
        pause = due - time.monotonic()
        if pause > 0:
            time.sleep(pause)
        for reply in replies[sent + failed:sent + failed + per_tick]:
            try:
                server.sendto(reply, requester)
                sent += 1
            except OSError:
                failed += 1
    elapsed = time.monotonic() - start
    print(f"flooded sent={sent} failed={failed} seconds={elapsed:.3f} "
          f"rate={sent / elapsed if elapsed else 0:.0f}", flush=True)


if __name__ == "__main__":
    main()
