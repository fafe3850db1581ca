// SPDX-License-Identifier: MIT
#pragma once
// Sockets: the owning handle, opening, binding, listening and accepting, for IPv4 UDP and TCP.
#include <array>
#include <cstdint>
#include <optional>

namespace vorlisk {

// The system's socket handle (a descriptor on POSIX, a SOCKET on Windows); -1 is none.
using SocketHandle = intptr_t;
inline constexpr SocketHandle kNoSocket = -1;

// Closes `handle`; does nothing for kNoSocket.
void CloseSocket(SocketHandle handle);

// Sole owner of one socket (or waitable system object); closes it on destruction.
class Socket {
  public:
    Socket() = default;
    explicit Socket(SocketHandle handle) : handle_(handle) {}
    Socket(Socket&& other) noexcept : handle_(other.Release()) {}
    Socket& operator=(Socket&& other) noexcept {
        Reset(other.Release());
        return *this;
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    ~Socket() { Reset(); }

    SocketHandle Get() const { return handle_; }
    bool Valid() const { return handle_ != kNoSocket; }
    SocketHandle Release() {
        const SocketHandle handle = handle_;
        handle_ = kNoSocket;
        return handle;
    }
    void Reset(SocketHandle handle = kNoSocket) {
        CloseSocket(handle_);
        handle_ = handle;
    }

  private:
    SocketHandle handle_ = kNoSocket;
};

// An IPv4 address and port, both host order.
struct Ipv4Endpoint {
    uint32_t address = 0;
    uint16_t port = 0;
};

enum class AddressFamily { kIpv4, kIpv6 };

// A resolved address of either family, kept in the system's own form.
struct SocketAddress {
    AddressFamily family = AddressFamily::kIpv4;
    uint32_t size = 0;
    alignas(8) std::array<uint8_t, 32> bytes{};
};

SocketAddress ToSocketAddress(Ipv4Endpoint endpoint);

// Sockets are not inherited by started processes. Invalid on failure (LastSocketError tells).
Socket OpenUdpSocket();
Socket OpenTcpSocket(AddressFamily family = AddressFamily::kIpv4, bool non_blocking = false);

bool Bind(SocketHandle socket, Ipv4Endpoint local);
// The address and port the socket is bound to.
std::optional<Ipv4Endpoint> LocalEndpoint(SocketHandle socket);

bool Listen(SocketHandle socket, int backlog);
// The next waiting connection; invalid when none could be taken.
Socket Accept(SocketHandle listener);

// Ends both directions, which also wakes every wait on the socket.
void ShutDown(SocketHandle socket);
// Ends our sending direction only: the peer reads the end of the stream.
void ShutDownSending(SocketHandle socket);

}  // namespace vorlisk
