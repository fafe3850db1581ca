// SPDX-License-Identifier: MIT
#include "cli/options.h"

#include <gtest/gtest.h>

namespace vorlisk::cli {
namespace {

constexpr OptionSpec kSpecs[] = {{"port", true}, {"yes", false}, {"device", true}};

// The strings are static because `argv` holds pointers into them, and the pointers are rebuilt on
// each call since the move replaces the strings. Outcomes of earlier calls stay valid, as
// ParseOptions copies what it keeps.
ParseOutcome Parse(std::vector<std::string> words) {
    static std::vector<std::string> storage;
    storage = std::move(words);
    static std::vector<char*> argv;
    argv.clear();
    for (auto& w : storage) argv.push_back(w.data());
    return ParseOptions(argv, kSpecs);
}

TEST(ParseOptions, ValuesFlagsAndPositionals) {
    // Mixes both spellings of a value option to show that they land in one list in order, and puts
    // an unknown option behind "--", where it must become a positional instead of an error.
    auto r = Parse({"10.0.0.1", "--port", "81", "--yes", "--device=a", "--device", "b", "--",
                    "--not-an-option"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->Value("port"), "81");
    EXPECT_TRUE(r.options->Has("yes"));
    EXPECT_EQ(r.options->Values("device"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(r.options->positionals, (std::vector<std::string>{"10.0.0.1", "--not-an-option"}));
}

TEST(ParseOptions, UsageErrors) {
    struct Case {
        std::vector<std::string> words;
        const char* error;
    };
    // One case for each way ParseOptions can fail; "--port" is the last word here, so there is
    // nothing left to take as its value.
    const Case cases[] = {
        {{"--nope"}, "unknown option --nope"},
        {{"--port"}, "option --port needs a value"},
        {{"--yes=1"}, "option --yes takes no value"},
    };
    for (const Case& c : cases) {
        auto r = Parse(c.words);
        EXPECT_FALSE(r.options);
        EXPECT_EQ(r.error, c.error);
    }
}

TEST(ParseNumber, WholeNumbersInRangeOnly) {
    EXPECT_EQ(ParseNumber("8080", 0, 65535), 8080);
    // Each text fails for its own reason: nothing to read, rest after the number, leading space,
    // below the minimum, one above the maximum, and hexadecimal, where reading stops after the 0
    // and leaves "x50".
    for (const char* bad : {"", "80x", " 80", "-1", "65536", "0x50"})
        EXPECT_FALSE(ParseNumber(bad, 0, 65535)) << bad;
}

}  // namespace
}  // namespace vorlisk::cli
