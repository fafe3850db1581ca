// SPDX-License-Identifier: MIT
#include "cli/device_search.h"

#include <gtest/gtest.h>

#include <vector>

namespace vorlisk::cli {
namespace {

using std::chrono::milliseconds;

// The options these cases use. ParseOptions refuses a name that isn't listed here, so a case with
// a new option needs its spec added first.
constexpr OptionSpec kSearchOptions[] = {
    {"wait-ms", true}, {"until-idle", true}, {"rounds", true}, {"device-encoding", true}};

// `argv` points into the strings of `words`, which this function owns until it returns; the parsed
// options hold their own copies. EXPECT is used because ASSERT works only in functions returning
// void, and the empty fallback lets the test go on after a failed parse.
ParsedOptions Parse(std::vector<std::string> words) {
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    ParseOutcome outcome = ParseOptions(argv, kSearchOptions);
    EXPECT_TRUE(outcome.options) << outcome.error;
    return outcome.options.value_or(ParsedOptions{});
}

// One command line and its expected result. The fields after `read` matter only when it is true;
// refused cases leave them at their defaults.
struct SettingsCase {
    std::vector<std::string> words;
    std::optional<long long> idle_default_ms;  // the command's default
    bool read;
    int wait_ms = 0;
    std::optional<int> idle_ms = std::nullopt;
    int rounds = 0;
};

// The first rows show the defaults, 2000 ms and 2 rounds, and that an explicit --until-idle of 50
// beats the command's default of 300. The rounds are tested at both edges: 10 is read, 0 and 11
// are refused. Words instead of numbers are refused too.
const SettingsCase kCases[] = {
    {{}, std::nullopt, true, 2000, std::nullopt, 2},
    {{}, 300, true, 2000, 300, 2},
    {{"--until-idle", "50"}, 300, true, 2000, 50, 2},
    {{"--wait-ms", "500", "--until-idle", "100", "--rounds", "1"}, std::nullopt, true, 500, 100, 1},
    {{"--rounds", "10"}, std::nullopt, true, 2000, std::nullopt, 10},
    {{"--rounds", "0"}, std::nullopt, false},
    {{"--rounds", "11"}, std::nullopt, false},
    {{"--rounds", "twice"}, std::nullopt, false},
    {{"--until-idle", "soon"}, std::nullopt, false},
    {{"--wait-ms", "3600001"}, std::nullopt, false},
};

// Names each case in test listings by its words, not by its bytes.
void PrintTo(const SettingsCase& c, std::ostream* out) {
    for (const std::string& word : c.words) *out << word << ' ';
    *out << "idle default " << (c.idle_default_ms ? std::to_string(*c.idle_default_ms) : "none");
}

class ParseSearchSettingsTable : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(ParseSearchSettingsTable, ReadsOrRefuses) {
    const SettingsCase& c = GetParam();
    const auto settings = ParseSearchSettings("search", Parse(c.words), c.idle_default_ms);
    // ASSERT ends the test on a mismatch, so the checks below never dereference missing settings.
    // The return after it covers cases that were rightly refused.
    ASSERT_EQ(settings.has_value(), c.read);
    if (!settings)
        return;
    EXPECT_EQ(settings->wait, milliseconds(c.wait_ms));
    // Compares optionals, so "no idle limit" is checked as its own result and can't pass for a
    // limit of 0 ms.
    EXPECT_EQ(settings->until_idle,
              c.idle_ms ? std::optional(milliseconds(*c.idle_ms)) : std::nullopt);
    EXPECT_EQ(settings->rounds, c.rounds);
}

INSTANTIATE_TEST_SUITE_P(Cases, ParseSearchSettingsTable, ::testing::ValuesIn(kCases));

}  // namespace
}  // namespace vorlisk::cli
