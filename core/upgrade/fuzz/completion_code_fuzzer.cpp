// SPDX-License-Identifier: MIT
// libFuzzer target for the device's final upgrade reply. Property: the code reads as the
// tool's one atoi-like reader reads the text between the first two '@'.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/common/leading_integer.h"
#include "core/upgrade/upgrade_command.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view reply(reinterpret_cast<const char*>(data), size);
    const auto code = vorlisk::ParseCompletionCode(reply);
    reply = reply.substr(0, reply.find('\0'));
    const size_t first = reply.find('@');
    const size_t second = first == std::string_view::npos ? first : reply.find('@', first + 1);
    if (code.has_value() != (second != std::string_view::npos))
        __builtin_trap();
    if (code && *code != vorlisk::ReadLeadingInteger(reply.substr(first + 1, second - first - 1)))
        __builtin_trap();
    return 0;
}
