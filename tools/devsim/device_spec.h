// SPDX-License-Identifier: MIT
#pragma once
// Device descriptions: "key=value,key=value,..." with percent-escapes in values (%2C for a
// comma, %1B for a raw byte), given by --device or one per line in a device file.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/devsim/sim_device.h"

namespace vorlisk::devsim {

struct SpecOutcome {
    std::optional<SimDevice> device;
    std::string error;
};

SpecOutcome ParseDeviceSpec(std::string_view description);

struct FileOutcome {
    std::optional<std::vector<SimDevice>> devices;
    std::string error;
};

// Blank lines and lines starting with '#' are skipped; errors name the line.
FileOutcome ReadDeviceFile(const std::string& path);

// The keys a description may use, for --help.
const char* DeviceSpecKeysHelp();

}  // namespace vorlisk::devsim
