// SPDX-License-Identifier: MIT
#include "cli/settings.h"

#include <cstdlib>

#include "core/platform/text_codec.h"

namespace vorlisk::cli {
namespace {

constexpr const char* kEncodingVariable = "VORLISK_DEVICE_ENCODING";

}  // namespace

std::string DeviceEncoding(const ParsedOptions& options) {
    // An empty option value, as in "--device-encoding=", counts as not given and falls through to
    // the environment.
    if (auto value = options.Value("device-encoding"); value && !value->empty())
        return *value;
    const char* env = std::getenv(kEncodingVariable);
    return (env && *env) ? env : kAutomaticEncoding;
}

std::string DeviceEncodingError(const ParsedOptions& options) {
    const std::string encoding = DeviceEncoding(options);
    if (IsKnownEncoding(encoding))
        return {};
    const auto option = options.Value("device-encoding");
    // Repeats the emptiness test of DeviceEncoding so that the message names the source that
    // really supplied the value; if one of the two tests changes, the other must follow.
    const std::string source = option && !option->empty() ? "--device-encoding" : kEncodingVariable;
    return "unknown device text encoding '" + encoding + "' (" + source + ")";
}

}  // namespace vorlisk::cli
