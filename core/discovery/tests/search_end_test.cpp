// SPDX-License-Identifier: MIT
#include "core/discovery/search_end.h"

#include <gtest/gtest.h>

namespace vorlisk {
namespace {

using std::chrono::milliseconds;

struct EndCase {
    const char* what;
    std::optional<int> idle_ms;
    std::optional<int> last_new_ms;
    std::optional<int> last_sent_ms;
    int deadline_ms;
    int end_ms;
};

// Times in milliseconds after the search began.
const EndCase kCases[] = {
    {"without an idle time, the deadline", std::nullopt, 50, 0, 2000, 2000},
    {"no device at all: the deadline", 300, std::nullopt, 0, 2000, 2000},
    {"no device, a repeat sent: still the deadline", 300, std::nullopt, 550, 2000, 2000},
    {"quiet after the last device", 300, 52, 50, 2000, 352},
    {"quiet after a repeat sent later than the last device", 300, 52, 550, 2000, 850},
    {"a device after the repeat counts from the device", 300, 600, 550, 2000, 900},
    {"never past the deadline", 300, 1900, 50, 2000, 2000},
    {"a device at the deadline", 300, 2000, 0, 2000, 2000},
    {"an idle time of 0 ends at the last event", 0, 70, 50, 2000, 70},
    {"an idle time longer than any wait", 3600000, 10, 0, 2000, 2000},
    {"no request recorded: from the device", 300, 100, std::nullopt, 2000, 400},
};

class SearchEndTable : public ::testing::TestWithParam<EndCase> {};

TEST_P(SearchEndTable, EndsAsTheRuleSays) {
    const EndCase& c = GetParam();
    const SearchClock::time_point start{std::chrono::hours(1)};
    auto at = [&](std::optional<int> ms) -> std::optional<SearchClock::time_point> {
        if (!ms)
            return std::nullopt;
        return start + milliseconds(*ms);
    };
    const SearchMoments moments{start + milliseconds(c.deadline_ms), at(c.last_new_ms),
                                at(c.last_sent_ms)};
    const std::optional<milliseconds> idle =
        c.idle_ms ? std::optional(milliseconds(*c.idle_ms)) : std::nullopt;
    EXPECT_EQ(SearchEnd(moments, idle), start + milliseconds(c.end_ms)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, SearchEndTable, ::testing::ValuesIn(kCases));

}  // namespace
}  // namespace vorlisk
