// SPDX-License-Identifier: MIT
#pragma once
// The simulated device's firmware upgrade receiver.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/platform/socket.h"
#include "tools/devsim/sim_device.h"

namespace vorlisk::devsim {

// The receive buffer of a device on a slow link (upgrade_rate) as the system counts it: small,
// as embedded devices have, so that what the system acknowledges stays close to what the device
// has read. Set on the listener, so that the connection starts with it.
inline constexpr int kSlowLinkReceiveBuffer = 64 * 1024;

struct UpgradeCommand {
    uint64_t size = 0;
    std::string early_package_bytes;  // sent along with the command
};

// The command at the start of `received`, up to its "END\n"; nullopt before that line arrived
// or when the size between the '@' is not 1 to 10 decimal digits.
std::optional<UpgradeCommand> ParseUpgradeCommand(std::string_view received);

// Serves one upgrade exchange on `connection` (a connected TCP socket that the caller closes).
// `first_bytes` were already read from it; `device` is a copy of the device's settings.
void ServeUpgrade(SocketHandle connection, std::string first_bytes, const SimDevice& device);

}  // namespace vorlisk::devsim
