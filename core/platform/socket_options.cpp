// SPDX-License-Identifier: MIT
#include "core/platform/socket_options.h"

#include "core/platform/system_sockets.h"

namespace vorlisk {
namespace {

// Sets and reads socket options through one path: the setters build a value in the form the
// platform takes and pass it to SetOption, which hands its bytes to setsockopt and returns true on
// success. The size comes from the value's type, so a caller must pass exactly the type the option
// expects. What differs between systems comes from the system namespace.
template <typename Value>
bool SetOption(SocketHandle socket, int level, int option, const Value& value) {
    return ::setsockopt(system::Native(socket), level, option,
                        reinterpret_cast<const system::OptionBytes*>(&value), sizeof value) == 0;
}

bool SetFlag(SocketHandle socket, int level, int option, bool on) {
    const system::OptionFlag value = on ? 1 : 0;
    return SetOption(socket, level, option, value);
}

// 1500 ms becomes 1 s and 500000 us in a POSIX timeval, and stays a plain 1500 on Windows.
bool SetTimeout(SocketHandle socket, int option, int32_t milliseconds) {
    return SetOption(socket, SOL_SOCKET, option, system::TimeoutValue(milliseconds));
}

}  // namespace

bool SetBroadcast(SocketHandle socket, bool on) {
    return SetFlag(socket, SOL_SOCKET, SO_BROADCAST, on);
}

bool SetReuseAddress(SocketHandle socket, bool on) {
    return SetFlag(socket, SOL_SOCKET, SO_REUSEADDR, on);
}

bool SetReceiveBuffer(SocketHandle socket, int bytes) {
    // With a factor of 2, a request for 65536 hands over 32768, which the system doubles back.
    return SetReceiveBufferRaw(socket, bytes / system::kReceiveBufferFactor);
}

bool SetReceiveBufferRaw(SocketHandle socket, int bytes) {
    return SetOption(socket, SOL_SOCKET, SO_RCVBUF, bytes);
}

int ReceiveBufferSize(SocketHandle socket) {
    int bytes = 0;
    system::OptionLength size = sizeof bytes;
    const bool read = ::getsockopt(system::Native(socket), SOL_SOCKET, SO_RCVBUF,
                                   reinterpret_cast<system::OptionBytes*>(&bytes), &size) == 0;
    return read ? bytes : 0;
}

bool SetSendTimeout(SocketHandle socket, int32_t milliseconds) {
    return SetTimeout(socket, SO_SNDTIMEO, milliseconds);
}

bool SetReceiveTimeout(SocketHandle socket, int32_t milliseconds) {
    return SetTimeout(socket, SO_RCVTIMEO, milliseconds);
}

bool SetResetOnClose(SocketHandle socket) {
    // Lingering is on with a time of zero seconds; it is this pair that turns the close into a
    // reset.
    const linger reset{1, 0};
    return SetOption(socket, SOL_SOCKET, SO_LINGER, reset);
}

bool SetNonBlocking(SocketHandle socket, bool on) {
    return system::SwitchNonBlocking(socket, on);
}

bool SetArrivalInfo(SocketHandle socket, bool on) {
    return SetFlag(socket, IPPROTO_IP, IP_PKTINFO, on);
}

bool BoundSocketsReceiveBroadcasts() {
    return system::kBoundSocketsReceiveBroadcasts;
}

Membership JoinMulticastGroup(SocketHandle socket, uint32_t group, uint32_t interface_address) {
    ip_mreq request{};
    // Both addresses come in host order, but the request holds them in network order.
    request.imr_multiaddr.s_addr = htonl(group);
    request.imr_interface.s_addr = htonl(interface_address);
    if (SetOption(socket, IPPROTO_IP, IP_ADD_MEMBERSHIP, request))
        return Membership::kJoined;
    // The error is read straight after the failed call, before another call can overwrite it.
    return system::LastError() == system::kAddressInUse ? Membership::kAlreadyJoined
                                                        : Membership::kFailed;
}

}  // namespace vorlisk
