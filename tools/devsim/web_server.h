// SPDX-License-Identifier: MIT
#pragma once
// The simulated device's vb.htm web interface, with fault modes that tests choose per device
// (web_fault): "split" (headers and body in separate segments), "split_marker" (the value's
// marker cut across two segments), "keepalive" (no length, never closes), "silent" (reads the
// request, never answers), "close" (closes without a byte), "stall" (stops inside the value's
// marker and holds the connection), "trickle" (one byte per 100 ms), "refuse" (connections
// refused; see the TCP service).
#include <string>
#include <string_view>

#include "core/platform/socket.h"
#include "tools/devsim/sim_device.h"

namespace vorlisk::devsim {

struct WebReply {
    int status = 200;
    std::string body;
    std::string log_line;  // what devsim prints for this request; never a password
};

// Answers one request head (request line and headers). A save changes `device`.
WebReply AnswerWebRequest(std::string_view head, SimDevice& device);

// Serves one connection whose first bytes were already read; the device is found in
// `devices` by `local_ip` and `local_port`. Returns early once `stop_fd` is readable.
void ServeWebConnection(SocketHandle connection, std::string received, DeviceRegistry& devices,
                        const std::string& local_ip, uint32_t local_port, SocketHandle stop_fd);

}  // namespace vorlisk::devsim
