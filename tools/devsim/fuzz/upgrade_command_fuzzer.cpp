// libFuzzer target for the upgrade command devsim's receiver reads before the package.
// Property: the package bytes that came along are exactly what follows the command's end line.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tools/devsim/upgrade_receiver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view received(reinterpret_cast<const char*>(data), size);
    const auto command = vorlisk::devsim::ParseUpgradeCommand(received);
    if (!command)
        return 0;
    const size_t end = received.find("END\n");
    if (end == std::string_view::npos || received.substr(end + 4) != command->early_package_bytes ||
        command->size > 9'999'999'999ULL)
        __builtin_trap();
    return 0;
}
