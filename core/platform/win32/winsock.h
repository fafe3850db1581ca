// SPDX-License-Identifier: MIT
#pragma once
// Conversions between the platform's handles and endpoints and the Winsock forms, and the one
// Winsock start-up every socket call needs first.
#include <winsock2.h>
#include <ws2tcpip.h>

#include "core/platform/socket.h"

namespace vorlisk::win32 {

// Starts Winsock 2.2 on the first call; later calls do nothing. False when it cannot start.
bool StartWinsock();

inline SOCKET Native(SocketHandle socket) {
    return static_cast<SOCKET>(socket);
}

inline SocketHandle Handle(SOCKET socket) {
    return socket == INVALID_SOCKET ? kNoSocket : static_cast<SocketHandle>(socket);
}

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

}  // namespace vorlisk::win32
