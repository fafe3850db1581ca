// SPDX-License-Identifier: MIT
#include <windows.h>

#include "core/platform/console_start.h"

namespace vorlisk {

// Explorer gives a console program a console of its own; a command prompt or a script shares
// its console with the program, so the list holds two or more.
std::optional<unsigned long> ConsoleProcessCount() {
    DWORD processes[2];
    const DWORD count = ::GetConsoleProcessList(processes, 2);
    if (count == 0)
        return std::nullopt;
    return count;
}

}  // namespace vorlisk
