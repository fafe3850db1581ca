// SPDX-License-Identifier: MIT
// libFuzzer target for the upgrade command devsim's receiver reads before the package.
// Properties: the package bytes that came along are exactly what follows the command's end
// line, and the command the tool writes reads back with its size.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/upgrade/upgrade_command.h"
#include "tools/devsim/upgrade_receiver.h"

namespace {

void CheckToolCommand(uint32_t size, std::string_view package_bytes) {
    const auto command = vorlisk::devsim::ParseUpgradeCommand(vorlisk::FormatUpgradeCommand(size) +
                                                              std::string(package_bytes));
    if (!command || command->size != size || command->early_package_bytes != package_bytes)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view received(reinterpret_cast<const char*>(data), size);
    if (const auto command = vorlisk::devsim::ParseUpgradeCommand(received)) {
        const size_t end = received.find("END\n");
        if (end == std::string_view::npos ||
            received.substr(end + 4) != command->early_package_bytes ||
            command->size > 9'999'999'999ULL)
            __builtin_trap();
    }
    uint32_t tool_size = 0;
    for (size_t i = 0; i < 4 && i < size; ++i) tool_size = tool_size << 8 | data[i];
    CheckToolCommand(tool_size, received.substr(size < 4 ? size : 4));
    return 0;
}
