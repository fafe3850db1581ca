// SPDX-License-Identifier: MIT
#include "core/upgrade/upgrade_command.h"

#include <gtest/gtest.h>

namespace vorlisk {
namespace {

// Pins down the text exchanged with the device: the upgrade command built from a package size, and
// the completion code read back from a reply.
TEST(FormatUpgradeCommand, CarriesTheSizeInDecimal) {
    struct Case {
        uint32_t size;
        std::string command;
    };
    const Case cases[] = {
        {1, "CMD:UPGRADE MCTP/1.0 CS\n@1@\nEND\n"},
        {1234567, "CMD:UPGRADE MCTP/1.0 CS\n@1234567@\nEND\n"},
        {2147483647, "CMD:UPGRADE MCTP/1.0 CS\n@2147483647@\nEND\n"},
        {4294967295u, "CMD:UPGRADE MCTP/1.0 CS\n@4294967295@\nEND\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatUpgradeCommand(c.size), c.command) << c.size;
    // The fixed text takes 31 bytes and the decimal digits the rest: 31 + 1, 31 + 7 and 31 + 10,
    // with no closing NUL counted.
    EXPECT_EQ(FormatUpgradeCommand(1).size(), 32u);
    EXPECT_EQ(FormatUpgradeCommand(1234567).size(), 38u);
    EXPECT_EQ(FormatUpgradeCommand(4294967295u).size(), 41u);
}

TEST(ParseCompletionCode, Table) {
    struct Case {
        std::string reply;
        std::optional<int> code;
    };
    const Case cases[] = {
        {"@0@", 0},
        {"@1@", 1},
        {"no marker at all", std::nullopt},
        {"only one @ here", std::nullopt},
        {"@@", std::nullopt},
        {"@ERROR@", std::nullopt},
        {"@ @", std::nullopt},
        {"@-@", std::nullopt},
        {"@abc12@", std::nullopt},
        {"@00@", 0},
        {"", std::nullopt},
        {"OK @7@ trailing", 7},
        {"@ -3@", -3},
        {"@+12abc@", 12},
        {"@x@", std::nullopt},
        {"@99999999999@", INT32_MAX},
        {std::string("@1\0@", 4), std::nullopt},  // the text ends at its first NUL
        {"@4@@5@", 4},
        {"line\n@0@\n", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseCompletionCode(c.reply), c.code) << c.reply;
}

}  // namespace
}  // namespace vorlisk
