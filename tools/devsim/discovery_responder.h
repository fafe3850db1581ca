// SPDX-License-Identifier: MIT
#pragma once
// The discovery endpoint of the simulated devices: answers search requests for every device
// and applies modify requests addressed to a device's current IP text.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "core/platform/socket.h"
#include "tools/devsim/sim_device.h"

namespace vorlisk::devsim {

struct ResponderOptions {
    std::string bind_address = "0.0.0.0";
    uint16_t port = 6789;  // 0: any free port (loopback tests)
    // After an IP change the interface the request came in on takes the new address.
    bool own_addresses = false;
};

class DiscoveryResponder {
  public:
    // Null and `error` set when the socket cannot be opened. Joins the multicast group on every
    // interface when bound to the wildcard address.
    static std::unique_ptr<DiscoveryResponder> Open(DeviceRegistry& devices,
                                                    const ResponderOptions& options,
                                                    std::string& error);

    uint16_t Port() const { return port_; }
    // Serves until `stop` is not 0; looks at it at least every 100 ms.
    void Run(const std::atomic<int>& stop);

  private:
    DiscoveryResponder(DeviceRegistry& devices, Socket socket, uint16_t port, bool own_addresses)
        : devices_(devices),
          socket_(std::move(socket)),
          port_(port),
          own_addresses_(own_addresses) {}
    void ReceiveOne();

    DeviceRegistry& devices_;
    Socket socket_;
    uint16_t port_;
    bool own_addresses_;
};

}  // namespace vorlisk::devsim
