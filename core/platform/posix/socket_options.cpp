// SPDX-License-Identifier: MIT
#include "core/platform/socket_options.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <cerrno>

#include "core/platform/posix/sockaddr.h"

namespace vorlisk {
namespace {

// Sets and reads socket options, with setters that return whether the kernel accepted the value.
// Those built on setsockopt go through SetOption, which passes the value's own size, so Value must
// be the exact type the option expects: SetFlag supplies an int and SetTimeout a timeval. A failed
// call leaves its reason in errno, which JoinMulticastGroup uses to tell a repeated join from a
// failure.
template <typename Value>
bool SetOption(SocketHandle socket, int level, int option, const Value& value) {
    return ::setsockopt(posix::Fd(socket), level, option, &value, sizeof value) == 0;
}

bool SetFlag(SocketHandle socket, int level, int option, bool on) {
    const int value = on ? 1 : 0;
    return SetOption(socket, level, option, value);
}

bool SetTimeout(SocketHandle socket, int option, int32_t milliseconds) {
    timeval value{};
    // 1500 ms becomes 1 s and 500000 us. A value of 0 means no timeout, so the call may block
    // without limit.
    value.tv_sec = milliseconds / 1000;
    value.tv_usec = (milliseconds % 1000) * 1000;
    return SetOption(socket, SOL_SOCKET, option, value);
}

}  // namespace

bool SetBroadcast(SocketHandle socket, bool on) {
    return SetFlag(socket, SOL_SOCKET, SO_BROADCAST, on);
}

bool SetReuseAddress(SocketHandle socket, bool on) {
    return SetFlag(socket, SOL_SOCKET, SO_REUSEADDR, on);
}

// Linux doubles the value given to SO_RCVBUF, so half is passed: 65536 asks for 32768 and reads
// back as 65536, if the system limit allows it.
bool SetReceiveBuffer(SocketHandle socket, int bytes) {
    return SetReceiveBufferRaw(socket, bytes / 2);
}

bool SetReceiveBufferRaw(SocketHandle socket, int bytes) {
    return SetOption(socket, SOL_SOCKET, SO_RCVBUF, bytes);
}

// Returns the doubled size the kernel keeps, or 0 if it cannot be read.
int ReceiveBufferSize(SocketHandle socket) {
    int bytes = 0;
    socklen_t size = sizeof bytes;
    return ::getsockopt(posix::Fd(socket), SOL_SOCKET, SO_RCVBUF, &bytes, &size) == 0 ? bytes : 0;
}

bool SetSendTimeout(SocketHandle socket, int32_t milliseconds) {
    return SetTimeout(socket, SO_SNDTIMEO, milliseconds);
}

bool SetReceiveTimeout(SocketHandle socket, int32_t milliseconds) {
    return SetTimeout(socket, SO_RCVTIMEO, milliseconds);
}

// Lingering for zero seconds makes close discard unsent data and reset the connection instead of
// ending it in order.
bool SetResetOnClose(SocketHandle socket) {
    const linger reset{1, 0};
    return SetOption(socket, SOL_SOCKET, SO_LINGER, reset);
}

bool SetNonBlocking(SocketHandle socket, bool on) {
    int flags = ::fcntl(posix::Fd(socket), F_GETFL);
    if (flags < 0)
        return false;
    // F_SETFL replaces the status flags as a set, so the others are read first and kept.
    flags = on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
    return ::fcntl(posix::Fd(socket), F_SETFL, flags) == 0;
}

bool SetArrivalInfo(SocketHandle socket, bool on) {
    return SetFlag(socket, IPPROTO_IP, IP_PKTINFO, on);
}

bool BoundSocketsReceiveBroadcasts() {
    return false;
}

// Both addresses are in host order. The interface index stays 0, so the interface is found by its
// address, and an address of 0 leaves the choice to the kernel.
Membership JoinMulticastGroup(SocketHandle socket, uint32_t group, uint32_t interface_address) {
    ip_mreqn request{};
    request.imr_multiaddr.s_addr = htonl(group);
    request.imr_address.s_addr = htonl(interface_address);
    if (SetOption(socket, IPPROTO_IP, IP_ADD_MEMBERSHIP, request))
        return Membership::kJoined;
    return errno == EADDRINUSE ? Membership::kAlreadyJoined : Membership::kFailed;
}

}  // namespace vorlisk
