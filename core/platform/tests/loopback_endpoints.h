#pragma once
// Sockets on 127.0.0.1 made through the platform interfaces only, so the tests that use them
// build for every platform.
#include <cstdint>

#include "core/platform/socket.h"
#include "core/platform/socket_options.h"

namespace vorlisk::testing {

inline constexpr uint32_t kLoopbackAddress = 0x7F000001;

struct BoundSocket {
    Socket socket;
    Ipv4Endpoint local;
};

// A UDP socket on loopback and a port the system chose.
inline BoundSocket BoundUdp() {
    BoundSocket bound{OpenUdpSocket(), {}};
    Bind(bound.socket.Get(), {kLoopbackAddress, 0});
    bound.local = LocalEndpoint(bound.socket.Get()).value_or(Ipv4Endpoint{});
    return bound;
}

// A listening TCP socket on loopback and a port the system chose.
inline BoundSocket ListeningTcp() {
    BoundSocket bound{OpenTcpSocket(), {}};
    Bind(bound.socket.Get(), {kLoopbackAddress, 0});
    Listen(bound.socket.Get(), 4);
    bound.local = LocalEndpoint(bound.socket.Get()).value_or(Ipv4Endpoint{});
    return bound;
}

}  // namespace vorlisk::testing
