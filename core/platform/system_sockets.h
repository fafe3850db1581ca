// SPDX-License-Identifier: MIT
#pragma once
// The system's socket headers and the few differences between systems that code written once
// for both must know, in one place.
#include <cstdint>
#include <string>

#ifdef _WIN32
#include "core/platform/win32/blocking_mode.h"
#include "core/platform/win32/winsock.h"
#else
#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <cerrno>

#include "core/platform/posix/sockaddr.h"
#endif

#include "core/platform/socket.h"

namespace vorlisk::system {

#ifdef _WIN32
using NativeSocket = SOCKET;
using OptionLength = int;      // the length argument of getsockopt and connect
using OptionBytes = char;      // what Winsock's option calls point at
using OptionFlag = DWORD;      // an on/off option's value
using ReceiveTimeout = DWORD;  // milliseconds
inline constexpr int kAddressInUse = WSAEADDRINUSE;
// A socket bound to an interface address gets that interface's broadcasts.
inline constexpr bool kBoundSocketsReceiveBroadcasts = true;
// The receive buffer granted is the size asked for.
inline constexpr int kReceiveBufferFactor = 1;

inline NativeSocket Native(SocketHandle socket) {
    return win32::Native(socket);
}
inline int LastError() {
    return ::WSAGetLastError();
}
// A non-blocking connect reports WSAEWOULDBLOCK where POSIX says EINPROGRESS.
inline bool ConnectInProgress(int error) {
    return error == WSAEWOULDBLOCK || error == WSAEINPROGRESS;
}
inline ReceiveTimeout TimeoutValue(int32_t milliseconds) {
    return milliseconds > 0 ? static_cast<DWORD>(milliseconds) : 0;
}
inline bool SwitchNonBlocking(SocketHandle socket, bool on) {
    return win32::SwitchNonBlocking(socket, on);
}
#else
using NativeSocket = int;
using OptionLength = socklen_t;
using OptionBytes = void;
using OptionFlag = int;
using ReceiveTimeout = timeval;
inline constexpr int kAddressInUse = EADDRINUSE;
// Broadcasts to the requester's port reach only a socket bound to 0.0.0.0.
inline constexpr bool kBoundSocketsReceiveBroadcasts = false;
// Linux doubles the receive buffer it is given (its own bookkeeping counts in).
inline constexpr int kReceiveBufferFactor = 2;

inline NativeSocket Native(SocketHandle socket) {
    return posix::Fd(socket);
}
inline int LastError() {
    return errno;
}
inline bool ConnectInProgress(int error) {
    return error == EINPROGRESS;
}
inline ReceiveTimeout TimeoutValue(int32_t milliseconds) {
    timeval value{};
    value.tv_sec = milliseconds / 1000;
    value.tv_usec = (milliseconds % 1000) * 1000;
    return value;
}
inline bool SwitchNonBlocking(SocketHandle socket, bool on) {
    int flags = ::fcntl(Native(socket), F_GETFL);
    if (flags < 0)
        return false;
    flags = on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
    return ::fcntl(Native(socket), F_SETFL, flags) == 0;
}
#endif

inline sockaddr_in ToSockaddr(Ipv4Endpoint endpoint) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(endpoint.port);
    address.sin_addr.s_addr = htonl(endpoint.address);
    return address;
}

inline Ipv4Endpoint FromSockaddr(const sockaddr_in& address) {
    return {ntohl(address.sin_addr.s_addr), ntohs(address.sin_port)};
}

// Whether the resolver may be asked about `host`. Windows' takes an empty name as this machine,
// where POSIX refuses it, and answers only once Winsock has started.
inline bool ResolverReady([[maybe_unused]] const std::string& host) {
#ifdef _WIN32
    return !host.empty() && win32::StartWinsock();
#else
    return true;
#endif
}

}  // namespace vorlisk::system
