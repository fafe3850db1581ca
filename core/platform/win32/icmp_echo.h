// SPDX-License-Identifier: MIT
#pragma once
// The datagram kind of ICMP socket, which Windows lacks, made of IcmpSendEcho2 (no
// administrator rights needed): the echo request sent to it goes out through IcmpSendEcho2 on a
// thread of its own, and the reply comes back to the socket as the ICMP bytes a datagram ICMP
// socket would receive, over loopback from a companion socket.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/platform/socket.h"
#include "core/platform/socket_io.h"

namespace vorlisk::win32 {

// Invalid, with `error` set, when it cannot be made.
Socket OpenEchoSocket(int& error);

// For a socket of OpenEchoSocket: sends the echo request `data` (ICMP header and payload) to
// `destination` (host order). Nullopt for every other socket.
std::optional<IoResult> SendThroughEchoSocket(SocketHandle socket, const void* data, size_t size,
                                              uint32_t destination);

// Ends what a socket of OpenEchoSocket has running; nothing for every other socket.
void ForgetEchoSocket(SocketHandle socket);

}  // namespace vorlisk::win32
