// SPDX-License-Identifier: MIT
#include "core/upgrade/upgrade_command.h"

#include <cstdlib>

namespace vorlisk {

std::string FormatUpgradeCommand(uint32_t package_size) {
    return "CMD:UPGRADE MCTP/1.0 CS\n@" + std::to_string(package_size) + "@\nEND\n";
}

std::optional<int> ParseCompletionCode(std::string_view reply) {
    reply = reply.substr(0, reply.find('\0'));
    const size_t first = reply.find('@');
    if (first == std::string_view::npos)
        return std::nullopt;
    const size_t second = reply.find('@', first + 1);
    if (second == std::string_view::npos)
        return std::nullopt;
    const std::string between(reply.substr(first + 1, second - first - 1));
    // strtol instead of atoi: a code too long for int must not be undefined behaviour. Text
    // without a number ("@@", "@ERROR@") is no code, not atoi's 0 that reads as success.
    char* end = nullptr;
    long value = std::strtol(between.c_str(), &end, 10);
    if (end == between.c_str())
        return std::nullopt;
    if (value > INT32_MAX)
        value = INT32_MAX;
    if (value < INT32_MIN)
        value = INT32_MIN;
    return static_cast<int>(value);
}

}  // namespace vorlisk
