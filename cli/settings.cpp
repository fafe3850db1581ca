#include "cli/settings.h"

#include <cstdlib>

namespace vorlisk::cli {

std::string DeviceEncoding(const ParsedOptions& options) {
    if (auto value = options.Value("device-encoding"))
        return *value;
    const char* env = std::getenv("VORLISK_DEVICE_ENCODING");
    return env ? env : "";
}

}  // namespace vorlisk::cli
