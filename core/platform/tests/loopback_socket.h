// SPDX-License-Identifier: MIT
#pragma once
// Sockets on 127.0.0.1 and an ephemeral port, for tests that need the other end of a
// connection, a port where nothing listens, or a datagram peer. Made through the platform
// interfaces only, so the tests that use them build for every platform.
#include <cstdint>

#include "core/platform/socket.h"

namespace vorlisk::testing {

inline constexpr uint32_t kLoopbackAddress = 0x7F000001;

inline Ipv4Endpoint LoopbackEndpoint(int port) {
    return {kLoopbackAddress, static_cast<uint16_t>(port)};
}

struct LoopbackSocket {
    Socket socket;
    uint16_t port = 0;

    Ipv4Endpoint Endpoint() const { return LoopbackEndpoint(port); }
};

inline LoopbackSocket BindToLoopback(Socket socket) {
    Bind(socket.Get(), LoopbackEndpoint(0));
    const uint16_t port = LocalEndpoint(socket.Get()).value_or(Ipv4Endpoint{}).port;
    return {std::move(socket), port};
}

// A TCP socket bound to loopback and a port the system chose; not yet listening.
inline LoopbackSocket BindLoopback() {
    return BindToLoopback(OpenTcpSocket());
}

// A TCP socket listening on loopback.
inline LoopbackSocket ListenOnLoopback(int backlog = 4) {
    LoopbackSocket bound = BindLoopback();
    Listen(bound.socket.Get(), backlog);
    return bound;
}

// A UDP socket bound to loopback.
inline LoopbackSocket BindLoopbackUdp() {
    return BindToLoopback(OpenUdpSocket());
}

// A loopback port where nothing listens: bound, so no one else takes it meanwhile, and
// connections to it are refused.
class UnusedPort {
  public:
    int Port() const { return bound_.port; }

  private:
    LoopbackSocket bound_ = BindLoopback();
};

}  // namespace vorlisk::testing
