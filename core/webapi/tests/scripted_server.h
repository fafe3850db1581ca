// SPDX-License-Identifier: MIT
#pragma once
// A one-connection TCP peer on 127.0.0.1 and an ephemeral port for client tests: it records
// the request head, then sends its segments one by one and closes, or holds the connection.
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/platform/socket.h"
#include "core/platform/socket_io.h"
#include "core/platform/tests/loopback_socket.h"
#include "core/platform/wait.h"

namespace vorlisk::testing {

struct Script {
    std::vector<std::string> segments;
    bool hold_open = false;  // after the segments, wait for the client to close
    // Between segments; it lets the client take each segment in a read of its own.
    std::chrono::milliseconds pause{50};
};

// `text` one byte per segment, for a device that trickles its answer.
inline std::vector<std::string> ByteByByte(const std::string& text) {
    std::vector<std::string> segments;
    for (char byte : text) segments.emplace_back(1, byte);
    return segments;
}

class ScriptedServer {
  public:
    // `on_request` runs on the peer's thread once the request head has arrived, before any
    // segment.
    explicit ScriptedServer(Script script, std::function<void()> on_request = {})
        : script_(std::move(script)), on_request_(std::move(on_request)) {
        LoopbackSocket bound = ListenOnLoopback();
        listener_ = std::move(bound.socket);
        port_ = bound.port;
        thread_ = std::thread([this] { Serve(); });
    }
    ~ScriptedServer() {
        ShutDown(listener_.Get());
        thread_.join();
    }

    uint16_t Port() const { return port_; }
    // Valid once the client call returned.
    const std::string& Request() const { return request_; }

  private:
    static constexpr auto kWait = std::chrono::milliseconds(10000);

    void Serve() {
        if (WaitReadable(listener_.Get(), kWait) != WaitResult::kReady)
            return;
        Socket connection = Accept(listener_.Get());
        if (!connection.Valid())
            return;
        char chunk[2048];
        while (request_.find("\r\n\r\n") == std::string::npos &&
               WaitReadable(connection.Get(), kWait) == WaitResult::kReady) {
            const IoResult got = Receive(connection.Get(), chunk, sizeof chunk);
            if (got.status != IoStatus::kDone || got.bytes == 0)
                break;
            request_.append(chunk, got.bytes);
        }
        if (on_request_)
            on_request_();
        for (size_t i = 0; i < script_.segments.size(); ++i) {
            if (i > 0)
                std::this_thread::sleep_for(script_.pause);
            // A client that gave up makes the send fail: the rest of the script is moot.
            if (Send(connection.Get(), script_.segments[i].data(), script_.segments[i].size())
                    .status != IoStatus::kDone)
                return;
        }
        while (script_.hold_open && WaitReadable(connection.Get(), kWait) == WaitResult::kReady &&
               Receive(connection.Get(), chunk, sizeof chunk).bytes > 0) {
        }
    }

    Script script_;
    std::function<void()> on_request_;
    Socket listener_;
    uint16_t port_ = 0;
    std::string request_;
    std::thread thread_;
};

}  // namespace vorlisk::testing
