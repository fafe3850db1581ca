#pragma once
// TCP sockets on 127.0.0.1 and an ephemeral port, for tests that need the other end of a
// connection, or a port where nothing listens.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdint>

#include "core/platform/socket.h"

namespace vorlisk::testing {

inline sockaddr_in LoopbackAddress(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    return address;
}

struct LoopbackSocket {
    Socket socket;
    uint16_t port = 0;
};

// A TCP socket bound to loopback and a port the system chose; not yet listening.
inline LoopbackSocket BindLoopback() {
    LoopbackSocket bound{Socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)), 0};
    sockaddr_in address = LoopbackAddress(0);
    socklen_t size = sizeof address;
    ::bind(bound.socket.Get(), reinterpret_cast<sockaddr*>(&address), size);
    ::getsockname(bound.socket.Get(), reinterpret_cast<sockaddr*>(&address), &size);
    bound.port = ntohs(address.sin_port);
    return bound;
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
