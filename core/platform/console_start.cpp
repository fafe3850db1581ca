// SPDX-License-Identifier: MIT
#include "core/platform/console_start.h"

namespace vorlisk {

bool ShouldWaitBeforeClosing(int argument_count, std::optional<unsigned long> console_processes) {
    // An unknown count compares unequal to 1, so nullopt gives false.
    return argument_count == 0 && console_processes == 1UL;
}

void KeepConsoleOpenIfAlone(int argument_count, std::FILE* out) {
    if (!ShouldWaitBeforeClosing(argument_count, ConsoleProcessCount()))
        return;
    std::fputs("\nPress Enter to close this window.\n", out);
    std::fflush(out);
    // Swallows the rest of the line; the EOF test ends the wait when standard input is closed.
    for (int c = std::getchar(); c != '\n' && c != EOF; c = std::getchar()) {
    }
}

}  // namespace vorlisk
