// SPDX-License-Identifier: MIT
#include "core/platform/socket_options.h"

#include "core/platform/win32/blocking_mode.h"
#include "core/platform/win32/winsock.h"

namespace vorlisk {
namespace {

using win32::Native;

// Sets and reads Winsock socket options, with success reported as true. The public setters pass
// through a few helpers that turn a bool, a time-out or a struct into the bytes setsockopt reads,
// so the type of the value handed over fixes the length Winsock sees. The helpers leave the error
// code untouched, and a caller can read it with WSAGetLastError straight after a false result.
template <typename Value>
bool SetOption(SocketHandle socket, int level, int option, const Value& value) {
    return ::setsockopt(Native(socket), level, option, reinterpret_cast<const char*>(&value),
                        sizeof value) == 0;
}

bool SetFlag(SocketHandle socket, int level, int option, bool on) {
    // Winsock reads these switches as a 32-bit value, so the bool is widened first; passed as it
    // is, it would be one byte long.
    const DWORD value = on ? 1 : 0;
    return SetOption(socket, level, option, value);
}

// Winsock takes time-outs as milliseconds in a DWORD.
bool SetTimeout(SocketHandle socket, int option, int32_t milliseconds) {
    // Zero means no time-out to Winsock, so zero and negative inputs both make the call wait
    // without limit: -5 gives 0, 250 gives 250.
    const DWORD value = milliseconds > 0 ? static_cast<DWORD>(milliseconds) : 0;
    return SetOption(socket, SOL_SOCKET, option, value);
}

}  // namespace

bool SetBroadcast(SocketHandle socket, bool on) {
    return SetFlag(socket, SOL_SOCKET, SO_BROADCAST, on);
}

bool SetReuseAddress(SocketHandle socket, bool on) {
    return SetFlag(socket, SOL_SOCKET, SO_REUSEADDR, on);
}

// Windows grants what it is asked for, without doubling it.
bool SetReceiveBuffer(SocketHandle socket, int bytes) {
    return SetReceiveBufferRaw(socket, bytes);
}

bool SetReceiveBufferRaw(SocketHandle socket, int bytes) {
    return SetOption(socket, SOL_SOCKET, SO_RCVBUF, bytes);
}

int ReceiveBufferSize(SocketHandle socket) {
    int bytes = 0;
    int size = sizeof bytes;
    // A failed query gives 0, so callers cannot tell it from a size of 0.
    return ::getsockopt(Native(socket), SOL_SOCKET, SO_RCVBUF, reinterpret_cast<char*>(&bytes),
                        &size) == 0
               ? bytes
               : 0;
}

bool SetSendTimeout(SocketHandle socket, int32_t milliseconds) {
    return SetTimeout(socket, SO_SNDTIMEO, milliseconds);
}

bool SetReceiveTimeout(SocketHandle socket, int32_t milliseconds) {
    return SetTimeout(socket, SO_RCVTIMEO, milliseconds);
}

bool SetResetOnClose(SocketHandle socket) {
    // Linger on with zero seconds makes closesocket drop unsent data and reset the connection
    // instead of closing it in order.
    const linger reset{1, 0};
    return SetOption(socket, SOL_SOCKET, SO_LINGER, reset);
}

bool SetNonBlocking(SocketHandle socket, bool on) {
    return win32::SwitchNonBlocking(socket, on);
}

bool SetArrivalInfo(SocketHandle socket, bool on) {
    // ReceiveDatagram takes the destination and interface index from the control message this
    // option turns on; without it they keep their cleared values.
    return SetFlag(socket, IPPROTO_IP, IP_PKTINFO, on);
}

bool BoundSocketsReceiveBroadcasts() {
    return true;
}

Membership JoinMulticastGroup(SocketHandle socket, uint32_t group, uint32_t interface_address) {
    ip_mreq request{};
    request.imr_multiaddr.s_addr = htonl(group);
    request.imr_interface.s_addr = htonl(interface_address);
    if (SetOption(socket, IPPROTO_IP, IP_ADD_MEMBERSHIP, request))
        return Membership::kJoined;
    return ::WSAGetLastError() == WSAEADDRINUSE ? Membership::kAlreadyJoined : Membership::kFailed;
}

}  // namespace vorlisk
