// SPDX-License-Identifier: MIT
#include "core/platform/wall_clock.h"

#include <time.h>

namespace vorlisk {

// Reads the real-time clock as whole seconds plus nanoseconds, and can fold both into one double:
// 1 s and 500000000 ns give 1.5.
WallTime WallClockNow() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return {static_cast<int64_t>(now.tv_sec), static_cast<int32_t>(now.tv_nsec)};
}

double WallClockSeconds() {
    const WallTime now = WallClockNow();
    return static_cast<double>(now.seconds) + now.nanoseconds / 1e9;
}

}  // namespace vorlisk
