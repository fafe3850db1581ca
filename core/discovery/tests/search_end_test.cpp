// SPDX-License-Identifier: MIT
#include "core/discovery/search_end.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace vorlisk {
namespace {

using std::chrono::milliseconds;

// Checks when a search ends: after the whole wait, or earlier once no new device has appeared for
// the idle limit. Both tests tell a SearchEnd about events at chosen times and compare the end it
// works out. Times are counted from a fixed start, so no test sleeps or depends on the real clock.
TEST(SearchEnd, IdleLimitAfterTheLaterOfSendingAndTheLastNewDevice) {
    const SearchEnd::Clock::time_point sent{};
    struct Case {
        const char* what;
        std::optional<milliseconds> idle;
        std::vector<milliseconds> new_devices;  // after sending
        milliseconds ends;
    };
    const Case cases[] = {
        {"no idle limit: the whole wait", std::nullopt, {milliseconds(50)}, milliseconds(2000)},
        {"nothing answered: the whole wait", milliseconds(300), {}, milliseconds(2000)},
        {"quiet after the last device",
         milliseconds(300),
         {milliseconds(50), milliseconds(400)},
         milliseconds(700)},
        {"devices during sending count from its end",
         milliseconds(300),
         {milliseconds(0)},
         milliseconds(300)},
        {"never after the wait", milliseconds(300), {milliseconds(1900)}, milliseconds(2000)},
        {"an earlier time never moves the end back",
         milliseconds(300),
         {milliseconds(400), milliseconds(100)},
         milliseconds(700)},
    };
    for (const Case& c : cases) {
        // The whole wait is 2000 ms. Devices at 50 and 400 ms with a limit of 300 give 400 + 300 =
        // 700. One at 1900 would give 2200, which is cut to 2000.
        SearchEnd end(milliseconds(2000), c.idle, sent);
        // Reported in the order of the row, not of time: after 400, the report of 100 must leave
        // the end at 700.
        for (milliseconds at : c.new_devices) end.NewDevicesAt(sent + at);
        EXPECT_EQ(end.At(), sent + c.ends) << c.what;
    }
}

TEST(SearchEnd, RepeatedRequestsCountLikeNewDevicesButNeverStartTheIdleEnd) {
    const SearchEnd::Clock::time_point sent{};
    struct Case {
        const char* what;
        std::optional<milliseconds> device;  // after the first round
        milliseconds repeat;
        milliseconds ends;
    };
    const Case cases[] = {
        {"quiet from the repeat sent after the last device", milliseconds(2), milliseconds(550),
         milliseconds(850)},
        {"a device after the repeat counts from the device", milliseconds(600), milliseconds(550),
         milliseconds(900)},
        {"a repeat alone, no device: the whole wait", std::nullopt, milliseconds(550),
         milliseconds(2000)},
        {"a repeat near the deadline: never after the wait", milliseconds(2), milliseconds(1900),
         milliseconds(2000)},
    };
    for (const Case& c : cases) {
        SearchEnd end(milliseconds(2000), milliseconds(300), sent);
        // The repeat is reported first in each row, even where the device came earlier. Alone it
        // leaves the end at 2000. With a device at 2 ms the idle limit applies, but it counts from
        // the later repeat: 550 + 300 = 850. A device at 600 is later than the repeat and gives
        // 900.
        end.RequestsSentAt(sent + c.repeat);
        if (c.device)
            end.NewDevicesAt(sent + *c.device);
        EXPECT_EQ(end.At(), sent + c.ends) << c.what;
    }
}

}  // namespace
}  // namespace vorlisk
