// SPDX-License-Identifier: MIT
#pragma once
// The wall clock, for timestamps in logs and lists.
#include <cstdint>

namespace vorlisk {

struct WallTime {
    int64_t seconds = 0;  // since 1970-01-01 UTC
    int32_t nanoseconds = 0;
};

WallTime WallClockNow();
// WallClockNow in seconds.
double WallClockSeconds();

}  // namespace vorlisk
