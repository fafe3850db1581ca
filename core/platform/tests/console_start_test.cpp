// SPDX-License-Identifier: MIT
#include "core/platform/console_start.h"

#include <gtest/gtest.h>

namespace vorlisk {
namespace {

// Checks, row by row, when a console program waits before closing: only when it got no arguments
// and is the sole process on its console. A nullopt count stands for a failed query and 0 for no
// console, and neither waits. A failing row prints its `start` text.
struct StartCase {
    const char* start;
    int arguments;
    std::optional<unsigned long> console_processes;
    bool waits;
};

const StartCase kStarts[] = {
    {"double-click: no arguments, alone on a new console", 0, 1, true},
    {"from a command prompt: the shell shares the console", 0, 2, false},
    {"from a script inside a console of many", 0, 5, false},
    {"double-click on a shortcut with arguments", 1, 1, false},
    {"the console query failed", 0, std::nullopt, false},
    {"no console at all (count 0)", 0, 0, false},
    {"arguments and a failed query", 3, std::nullopt, false},
};

TEST(ConsoleStart, WaitsOnlyForAStartAloneWithoutArguments) {
    for (const StartCase& start : kStarts)
        EXPECT_EQ(ShouldWaitBeforeClosing(start.arguments, start.console_processes), start.waits)
            << start.start;
}

}  // namespace
}  // namespace vorlisk
