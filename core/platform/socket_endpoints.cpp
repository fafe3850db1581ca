// SPDX-License-Identifier: MIT
// The socket calls that only name addresses: the same on both systems but for their types.
#include <cstring>

#include "core/platform/socket.h"
#include "core/platform/system_sockets.h"

namespace vorlisk {

SocketAddress ToSocketAddress(Ipv4Endpoint endpoint) {
    const sockaddr_in address = system::ToSockaddr(endpoint);
    SocketAddress result;
    result.family = AddressFamily::kIpv4;
    result.size = sizeof address;
    std::memcpy(result.bytes.data(), &address, sizeof address);
    return result;
}

bool Bind(SocketHandle socket, Ipv4Endpoint local) {
    const sockaddr_in address = system::ToSockaddr(local);
    return ::bind(system::Native(socket), reinterpret_cast<const sockaddr*>(&address),
                  sizeof address) == 0;
}

std::optional<Ipv4Endpoint> LocalEndpoint(SocketHandle socket) {
    sockaddr_in local{};
    system::OptionLength length = sizeof local;
    if (::getsockname(system::Native(socket), reinterpret_cast<sockaddr*>(&local), &length) != 0 ||
        local.sin_family != AF_INET)
        return std::nullopt;
    return system::FromSockaddr(local);
}

bool Listen(SocketHandle socket, int backlog) {
    return ::listen(system::Native(socket), backlog) == 0;
}

}  // namespace vorlisk
