#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Answers each search request with junk datagrams, then one valid device reply.

Shows that the tool drops junk without losing the socket. Runs inside a test namespace.
Usage: junk_responder.py DEVICE_IP
"""
import socket
import struct
import sys

MAGIC_A = b"kestrelwave\0"


def reply(kind, ip, size=336, magic=MAGIC_A):
    record = bytearray(size)
    record[0:12] = magic
    record[12] = kind
    record[13:21] = b"IPCAMERA"
    record[23:29] = bytes([0x02, 0, 0, 0, 0, 0x30])
    record[60:60 + len(ip)] = ip.encode()
    record[90:94] = b"junk"
    struct.pack_into(">II", record, 156, 80, 554)
    record[164] = 1
    return bytes(record)


def main():
    ip = sys.argv[1]
    server = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("0.0.0.0", 6789))
    print("ready", flush=True)
    while True:
        data, sender = server.recvfrom(2048)
        if len(data) != 256 or data[12] != 2:
            continue
        junk = [
            reply(1, "10.250.0.1", magic=b"kestrelwavX\0"),  # foreign magic
            reply(2, "10.250.0.2"),  # a search request
            reply(3, "10.250.0.3"),  # a modify request
            b"",  # nothing at all
            reply(1, "10.250.0.4", size=400),  # longer than a reply
            reply(1, "10.250.0.5")[:60],  # ends before the IP text
            reply(1, ""),  # an empty IP text
        ]
        for datagram in junk + [reply(1, ip)]:
            server.sendto(datagram, sender)
        print(f"answered {sender[0]}:{sender[1]}", flush=True)


if __name__ == "__main__":
    main()
