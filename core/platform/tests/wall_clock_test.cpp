// SPDX-License-Identifier: MIT
#include "core/platform/wall_clock.h"

#include <gtest/gtest.h>

#include <chrono>

namespace vorlisk {
namespace {

// Brackets a WallClockNow reading between two system clock readings, compared in whole seconds
// because the clocks may differ in resolution, and checks that the nanoseconds stay below one
// second.
TEST(WallClock, AgreesWithTheSystemClock) {
    const auto before = std::chrono::system_clock::now();
    const WallTime now = WallClockNow();
    const auto after = std::chrono::system_clock::now();
    auto seconds = [](std::chrono::system_clock::time_point t) {
        return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
    };
    EXPECT_GE(now.seconds, seconds(before));
    EXPECT_LE(now.seconds, seconds(after));
    EXPECT_GE(now.nanoseconds, 0);
    EXPECT_LT(now.nanoseconds, 1000000000);
    const double in_seconds = WallClockSeconds();
    EXPECT_GE(in_seconds, static_cast<double>(now.seconds));
    // The upper bound is a second higher because whole seconds drop the fraction: 10.9 must pass
    // when the clock's count is 10.
    EXPECT_LE(in_seconds, static_cast<double>(seconds(std::chrono::system_clock::now()) + 1));
}

}  // namespace
}  // namespace vorlisk
