#pragma once
// Settings that several commands share, from options and the environment.
#include <string>

#include "cli/options.h"

namespace vorlisk::cli {

// The 8-bit character set of device texts: --device-encoding, else VORLISK_DEVICE_ENCODING,
// else the locale's.
std::string DeviceEncoding(const ParsedOptions& options);

constexpr const char* kDeviceEncodingHelp =
    "  --device-encoding ENC  character set of device texts, e.g. GB18030\n"
    "                         (default: $VORLISK_DEVICE_ENCODING, else the locale's)\n";

}  // namespace vorlisk::cli
