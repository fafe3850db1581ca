// SPDX-License-Identifier: MIT
// libFuzzer target for the device's final upgrade reply. Property: the code reads as the
// tool's one atoi-like reader reads the text between the first two '@', and there is a code
// exactly when a number starts there.
#include <cctype>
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
    if (second == std::string_view::npos) {
        if (code)
            __builtin_trap();
        return 0;
    }
    const std::string_view between = reply.substr(first + 1, second - first - 1);
    // Blanks as strtol skips them, one sign, then a digit.
    size_t at = 0;
    while (at < between.size() && std::isspace(static_cast<unsigned char>(between[at]))) ++at;
    if (at < between.size() && (between[at] == '+' || between[at] == '-'))
        ++at;
    const bool number = at < between.size() && between[at] >= '0' && between[at] <= '9';
    if (code.has_value() != number)
        __builtin_trap();
    if (code && *code != vorlisk::ReadLeadingInteger(between))
        __builtin_trap();
    return 0;
}
