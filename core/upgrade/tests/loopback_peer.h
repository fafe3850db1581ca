// SPDX-License-Identifier: MIT
#pragma once
// A TCP listener on 127.0.0.1 and an ephemeral port whose thread hands each accepted
// connection to a handler, for tests that need the other end of a stream.
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "core/platform/socket.h"
#include "core/platform/tests/loopback_socket.h"
#include "core/platform/wait.h"

namespace vorlisk::testing {

class LoopbackPeer {
  public:
    using Handler = std::function<void(SocketHandle connection)>;

    explicit LoopbackPeer(Handler handler, int backlog = 8) : handler_(std::move(handler)) {
        LoopbackSocket bound = ListenOnLoopback(backlog);
        listener_ = std::move(bound.socket);
        port_ = bound.port;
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
    SocketHandle Listener() const { return listener_.Get(); }

  private:
    void Serve() {
        while (!stop_.load()) {
            if (WaitReadable(listener_.Get(), std::chrono::milliseconds(20)) != WaitResult::kReady)
                continue;
            Socket connection = Accept(listener_.Get());
            if (!connection.Valid())
                continue;
            ++connections_;
            handler_(connection.Get());
        }
    }

    Handler handler_;
    Socket listener_;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::thread thread_;
};

}  // namespace vorlisk::testing
