#pragma once
// A TCP listener on 127.0.0.1 and an ephemeral port whose thread hands each accepted
// connection to a handler, for tests that need the other end of a stream.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "core/platform/unique_fd.h"
#include "core/platform/wait.h"

namespace vorlisk::testing {

class LoopbackPeer {
  public:
    using Handler = std::function<void(int connection)>;

    explicit LoopbackPeer(Handler handler, int backlog = 8) : handler_(std::move(handler)) {
        listener_.Reset(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        ::bind(listener_.Get(), reinterpret_cast<sockaddr*>(&address), size);
        ::listen(listener_.Get(), backlog);
        ::getsockname(listener_.Get(), reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
        if (handler_)
            thread_ = std::thread([this] { Serve(); });
    }
    ~LoopbackPeer() {
        stop_.store(true);
        if (thread_.joinable())
            thread_.join();
    }

    int Port() const { return port_; }
    int Connections() const { return connections_.load(); }
    int ListenerFd() const { return listener_.Get(); }

  private:
    void Serve() {
        while (!stop_.load()) {
            if (WaitReadable(listener_.Get(), std::chrono::milliseconds(20)) != WaitResult::kReady)
                continue;
            UniqueFd connection(::accept4(listener_.Get(), nullptr, nullptr, SOCK_CLOEXEC));
            if (!connection.Valid())
                continue;
            ++connections_;
            handler_(connection.Get());
        }
    }

    Handler handler_;
    UniqueFd listener_;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::thread thread_;
};

inline sockaddr_in LoopbackAddress(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    return address;
}

// A loopback port where nothing listens: bound, so no one else takes it meanwhile.
class UnusedPort {
  public:
    UnusedPort() : socket_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address = LoopbackAddress(0);
        socklen_t size = sizeof address;
        ::bind(socket_.Get(), reinterpret_cast<sockaddr*>(&address), size);
        ::getsockname(socket_.Get(), reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
    }
    int Port() const { return port_; }

  private:
    UniqueFd socket_;
    int port_ = 0;
};

}  // namespace vorlisk::testing
