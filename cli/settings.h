// SPDX-License-Identifier: MIT
#pragma once
// Settings that several commands share, from options and the environment.
#include <string>

#include "cli/options.h"

namespace vorlisk::cli {

// The 8-bit character set of device texts: --device-encoding, else VORLISK_DEVICE_ENCODING,
// else the locale's (empty).
std::string DeviceEncoding(const ParsedOptions& options);

// Empty when DeviceEncoding names a character set known here; otherwise the usage error, which
// names the encoding and where it came from.
std::string DeviceEncodingError(const ParsedOptions& options);

constexpr const char* kDeviceEncodingHelp =
    "  --device-encoding ENC  character set of device texts, e.g. GB18030\n"
    "                         (default: $VORLISK_DEVICE_ENCODING, else the locale's)\n";

}  // namespace vorlisk::cli
