// SPDX-License-Identifier: MIT
// When an auto-refreshed list searches again.
#include "ui/refresh_schedule.h"

#include <gtest/gtest.h>

namespace vorlisk::ui {
namespace {

using namespace std::chrono_literals;
using Clock = RefreshSchedule::Clock;

// Feeds a RefreshSchedule made-up times and asks Due whether the list should search again, so no
// test waits on a real clock. SetOn, SearchStarted and SearchEnded set its state, and Due gets the
// time and whether a command is running. The interval counts from the start of a search, not its
// end. The table covers single states, and the two tests after it follow a sequence of events.
struct ScheduleCase {
    const char* what;
    bool on;
    bool searched;  // a search began at the start of the clock
    // False after a search began means its requests are still going out, which holds back the next
    // search however late it is.
    bool search_ended;
    std::chrono::milliseconds later;
    bool command_running;
    bool due;
};

// The interval's end is inclusive: 2999 ms after the start is too early, 3000 ms is due.
const ScheduleCase kCases[] = {
    {"off: never", false, true, true, 10s, false, false},
    {"on and no search yet: at once", true, false, false, 0ms, false, true},
    {"on, before the interval", true, true, true, 2999ms, false, false},
    {"on, at the interval", true, true, true, 3000ms, false, true},
    {"on, long after", true, true, true, 60s, false, true},
    {"paused while a command runs", true, true, true, 10s, true, false},
    {"paused while the search still sends its requests", true, true, false, 10s, false, false},
};

// GoogleTest finds this by argument type and prints the case's name instead of the struct's raw
// bytes.
void PrintTo(const ScheduleCase& c, std::ostream* out) {
    *out << c.what;
}

class RefreshScheduleTable : public ::testing::TestWithParam<ScheduleCase> {};

TEST_P(RefreshScheduleTable, DueOnlyWhenOnIdleAndTheIntervalIsOver) {
    const ScheduleCase& c = GetParam();
    const Clock::time_point start{};
    RefreshSchedule schedule;
    schedule.SetOn(c.on);
    if (c.searched)
        schedule.SearchStarted(start);
    if (c.search_ended)
        schedule.SearchEnded();
    EXPECT_EQ(schedule.Due(start + c.later, c.command_running), c.due) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, RefreshScheduleTable, ::testing::ValuesIn(kCases));

TEST(RefreshSchedule, ResumesAfterTheCommandThatHeldItUp) {
    const Clock::time_point start{};
    RefreshSchedule schedule;
    schedule.SetOn(true);
    schedule.SearchStarted(start);
    schedule.SearchEnded();
    EXPECT_FALSE(schedule.Due(start + 5s, true));
    // Time spent waiting for the command counts, so the search is due one tick later instead of
    // after a fresh interval.
    EXPECT_TRUE(schedule.Due(start + 5s + RefreshSchedule::kTick, false));
}

TEST(RefreshSchedule, TheOperatorsSearchStartsTheIntervalAgain) {
    const Clock::time_point start{};
    RefreshSchedule schedule;
    schedule.SetOn(true);
    schedule.SearchStarted(start);
    schedule.SearchEnded();
    // The second start moves the due time from 3 s to 5 s. At 4 s a schedule still counting from
    // the first start would already be due.
    schedule.SearchStarted(start + 2s);
    schedule.SearchEnded();
    EXPECT_FALSE(schedule.Due(start + 4s, false));
    EXPECT_TRUE(schedule.Due(start + 5s, false));
}

}  // namespace
}  // namespace vorlisk::ui
