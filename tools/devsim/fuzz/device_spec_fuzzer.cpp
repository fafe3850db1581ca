// SPDX-License-Identifier: MIT
// libFuzzer target for the device descriptions devsim reads from --device and device files.
// Property: a description is either a device or an error that says why, never both or neither.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tools/devsim/device_spec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto outcome = vorlisk::devsim::ParseDeviceSpec(
        std::string_view(reinterpret_cast<const char*>(data), size));
    if (outcome.device.has_value() != outcome.error.empty())
        __builtin_trap();
    return 0;
}
