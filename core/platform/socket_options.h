// SPDX-License-Identifier: MIT
#pragma once
// Socket options: broadcast, address reuse, buffers, time-outs, closing with a reset,
// non-blocking mode, multicast membership and the arrival interface of datagrams.
#include <cstdint>

#include "core/platform/socket.h"

namespace vorlisk {

bool SetBroadcast(SocketHandle socket, bool on);
bool SetReuseAddress(SocketHandle socket, bool on);
// Asks for a receive buffer of `bytes` as the system counts them (Linux doubles what it is
// given, so this asks for half); the system may grant less.
bool SetReceiveBuffer(SocketHandle socket, int bytes);
// The raw size handed to the system, as programs that set the option directly do.
bool SetReceiveBufferRaw(SocketHandle socket, int bytes);
// The receive buffer the system granted, in bytes as it counts them; 0 when it cannot tell.
int ReceiveBufferSize(SocketHandle socket);
// Bounds for blocking sends and receives; 0 waits without limit.
bool SetSendTimeout(SocketHandle socket, int32_t milliseconds);
bool SetReceiveTimeout(SocketHandle socket, int32_t milliseconds);
// A close then resets the connection: bytes the peer has not taken are dropped.
bool SetResetOnClose(SocketHandle socket);
bool SetNonBlocking(SocketHandle socket, bool on);
// Received datagrams then carry their destination address and arrival interface.
bool SetArrivalInfo(SocketHandle socket, bool on);

// True where a socket bound to an interface address also receives that interface's broadcasts
// (Windows); elsewhere only a wildcard-bound socket on the same port receives them.
bool BoundSocketsReceiveBroadcasts();

enum class Membership { kJoined, kAlreadyJoined, kFailed };
// Joins IPv4 multicast `group` on the interface that owns `interface_address` (host order).
Membership JoinMulticastGroup(SocketHandle socket, uint32_t group, uint32_t interface_address);

}  // namespace vorlisk
