// SPDX-License-Identifier: MIT
#include "core/platform/icmp_socket.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>

namespace vorlisk {

// Opens an IPv4 ICMP socket, datagram or raw by kind. On failure the returned socket is invalid
// and error holds errno; otherwise error is 0.
Socket OpenIcmpSocket(IcmpSocketKind kind, int& error) {
    const int type = kind == IcmpSocketKind::kDatagram ? SOCK_DGRAM : SOCK_RAW;
    Socket socket(::socket(AF_INET, type | SOCK_CLOEXEC, IPPROTO_ICMP));
    error = socket.Valid() ? 0 : errno;
    return socket;
}

}  // namespace vorlisk
