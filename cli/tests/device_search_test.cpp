// SPDX-License-Identifier: MIT
#include "cli/device_search.h"

#include <gtest/gtest.h>

#include <vector>

namespace vorlisk::cli {
namespace {

using std::chrono::milliseconds;

ParsedOptions Parse(std::vector<std::string> words) {
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    const auto specs = WithSearchOptions({});
    ParseOutcome outcome = ParseOptions(argv, specs);
    EXPECT_TRUE(outcome.options) << outcome.error;
    return outcome.options.value_or(ParsedOptions{});
}

struct SettingsCase {
    std::vector<std::string> words;
    std::optional<int> idle_default_ms;  // the command's default
    const char* error;                   // "" when read
    int wait_ms = 0;
    std::optional<int> idle_ms = std::nullopt;
    int rounds = 0;
};

const SettingsCase kCases[] = {
    {{}, std::nullopt, "", 2000, std::nullopt, 2},
    {{}, 300, "", 2000, 300, 2},
    {{"--until-idle", "0"}, 300, "", 2000, 0, 2},
    {{"--wait-ms", "500", "--until-idle", "100", "--rounds", "1"}, std::nullopt, "", 500, 100, 1},
    {{"--rounds", "10"}, std::nullopt, "", 2000, std::nullopt, 10},
    {{"--rounds", "0"}, std::nullopt, "--rounds needs a number of rounds from 1 to 10"},
    {{"--rounds", "11"}, std::nullopt, "--rounds needs a number of rounds from 1 to 10"},
    {{"--until-idle", "soon"}, std::nullopt, "--until-idle needs a number of milliseconds"},
    {{"--wait-ms", "3600001"}, std::nullopt, "--wait-ms needs a number of milliseconds"},
    {{"--receive-buffer", "-1"}, std::nullopt, "--receive-buffer needs a number of bytes"},
};

class ReadSearchSettingsTable : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(ReadSearchSettingsTable, ReadsOrRefuses) {
    const SettingsCase& c = GetParam();
    SearchSettings defaults;
    if (c.idle_default_ms)
        defaults.until_idle = milliseconds(*c.idle_default_ms);
    std::string error;
    const auto settings = ReadSearchSettings(Parse(c.words), defaults, error);
    EXPECT_EQ(error, c.error);
    if (*c.error != '\0') {
        EXPECT_FALSE(settings);
        return;
    }
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->wait, milliseconds(c.wait_ms));
    EXPECT_EQ(settings->until_idle,
              c.idle_ms ? std::optional(milliseconds(*c.idle_ms)) : std::nullopt);
    EXPECT_EQ(settings->rounds, c.rounds);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadSearchSettingsTable, ::testing::ValuesIn(kCases));

TEST(SearchOptionsHelp, ShowsTheCommandsDefaults) {
    SearchSettings defaults;
    EXPECT_NE(SearchOptionsHelp(defaults).find("(default off)"), std::string::npos);
    defaults.until_idle = milliseconds(300);
    EXPECT_NE(SearchOptionsHelp(defaults).find("(default 300)"), std::string::npos);
}

}  // namespace
}  // namespace vorlisk::cli
