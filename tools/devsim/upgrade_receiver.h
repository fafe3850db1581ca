#pragma once
// The simulated device's firmware upgrade receiver.
#include <string>

#include "tools/devsim/sim_device.h"

namespace vorlisk::devsim {

// Serves one upgrade exchange on `connection` (a connected TCP socket that the caller closes).
// `first_bytes` were already read from it; `device` is a copy of the device's settings.
void ServeUpgrade(int connection, std::string first_bytes, const SimDevice& device);

}  // namespace vorlisk::devsim
