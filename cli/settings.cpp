// SPDX-License-Identifier: MIT
#include "cli/settings.h"

#include <cstdlib>

#include "core/platform/text_codec.h"

namespace vorlisk::cli {
namespace {

constexpr const char* kEncodingVariable = "VORLISK_DEVICE_ENCODING";

}  // namespace

std::string DeviceEncoding(const ParsedOptions& options) {
    if (auto value = options.Value("device-encoding"))
        return *value;
    const char* env = std::getenv(kEncodingVariable);
    return env ? env : "";
}

std::string DeviceEncodingError(const ParsedOptions& options) {
    const std::string encoding = DeviceEncoding(options);
    if (IsKnownEncoding(encoding))
        return {};
    const std::string source =
        options.Has("device-encoding") ? "--device-encoding" : kEncodingVariable;
    return "unknown device text encoding '" + encoding + "' (" + source + ")";
}

}  // namespace vorlisk::cli
