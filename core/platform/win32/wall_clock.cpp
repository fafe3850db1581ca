// SPDX-License-Identifier: MIT
#include "core/platform/wall_clock.h"

#include <windows.h>

namespace vorlisk {
namespace {

// FILETIME counts 100 ns steps since 1601-01-01.
constexpr int64_t kStepsPerSecond = 10'000'000;
// The 11,644,473,600 seconds between the two epochs, times 10,000,000 steps.
constexpr int64_t kStepsFrom1601To1970 = 116'444'736'000'000'000;

}  // namespace

WallTime WallClockNow() {
    FILETIME now{};
    ::GetSystemTimePreciseAsFileTime(&now);
    const int64_t steps = ((static_cast<int64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime) -
                          kStepsFrom1601To1970;
    // The remainder is in 100 ns steps: 12,345,678 steps give 1 s and 234,567,800 ns.
    return {steps / kStepsPerSecond, static_cast<int32_t>((steps % kStepsPerSecond) * 100)};
}

double WallClockSeconds() {
    // A double near today's count of seconds resolves about 0.24 microseconds, so the last digits
    // are rounded.
    const WallTime now = WallClockNow();
    return static_cast<double>(now.seconds) + now.nanoseconds / 1e9;
}

}  // namespace vorlisk
