// SPDX-License-Identifier: MIT
#pragma once
// The TCP side of the simulated devices: one listener per HTTP port, serving the vb.htm web
// interface and, when a connection starts with the upgrade command, the upgrade receiver.
#include <memory>
#include <string>

#include "tools/devsim/sim_device.h"

namespace vorlisk::devsim {

class TcpService {
  public:
    virtual ~TcpService() = default;
};

// Starts listening on every device's HTTP port at `bind_address`. A device whose HTTP port is 0
// gets an ephemeral port, stored back into the registry. Null (and a message on stderr) when a
// listener cannot be opened.
std::unique_ptr<TcpService> StartTcpService(DeviceRegistry& devices,
                                            const std::string& bind_address);

}  // namespace vorlisk::devsim
