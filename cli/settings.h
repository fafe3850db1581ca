// SPDX-License-Identifier: MIT
#pragma once
// Settings that several commands share, from options and the environment.
#include <string>

#include "cli/options.h"

namespace vorlisk::cli {

// The 8-bit character set of device texts: --device-encoding, else VORLISK_DEVICE_ENCODING,
// else (or when empty) "auto".
std::string DeviceEncoding(const ParsedOptions& options);

// Empty when DeviceEncoding names a character set known here; otherwise the usage error, which
// names the encoding and where it came from.
std::string DeviceEncodingError(const ParsedOptions& options);

constexpr const char* kDeviceEncodingHelp =
    "  --device-encoding ENC  character set of device texts, e.g. GB18030 or BIG5\n"
    "                         (default: $VORLISK_DEVICE_ENCODING, else auto: UTF-8 when\n"
    "                         valid, else the system's East Asian charset or GB18030)\n";

}  // namespace vorlisk::cli
