// libFuzzer target for the device's final upgrade reply.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/upgrade/upgrade_command.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vorlisk::ParseCompletionCode(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
