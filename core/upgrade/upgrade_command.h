// SPDX-License-Identifier: MIT
#pragma once
// The bytes of the upgrade exchange: the command that announces a package and the completion
// code in the device's final reply.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorlisk {

// "CMD:UPGRADE MCTP/1.0 CS\n@<size>@\nEND\n", no terminating NUL.
std::string FormatUpgradeCommand(uint32_t package_size);

// The number between the first two '@' of `reply` (read up to its first NUL) as atoi reads it;
// nullopt when there are fewer than two '@' or no number starts between them.
std::optional<int> ParseCompletionCode(std::string_view reply);

}  // namespace vorlisk
