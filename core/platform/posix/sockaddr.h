// SPDX-License-Identifier: MIT
#pragma once
// The POSIX forms behind the platform's socket types: descriptors and IPv4 socket addresses.
#include <arpa/inet.h>
#include <netinet/in.h>

#include "core/platform/socket.h"

namespace vorlisk::posix {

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

// The descriptor behind a handle.
inline int Fd(SocketHandle socket) {
    return static_cast<int>(socket);
}

}  // namespace vorlisk::posix
