// SPDX-License-Identifier: MIT
#include "core/platform/terminal.h"

#include <unistd.h>

#include <cwchar>

namespace vorlisk {

// Tells whether a standard stream is attached to a terminal and how many columns a character takes
// there. An unknown stream value counts as no terminal.
bool IsTerminal(StandardStream stream) {
    switch (stream) {
        case StandardStream::kInput:
            return ::isatty(STDIN_FILENO) == 1;
        case StandardStream::kOutput:
            return ::isatty(STDOUT_FILENO) == 1;
        case StandardStream::kError:
            return ::isatty(STDERR_FILENO) == 1;
    }
    return false;
}

// The answer depends on the current locale: 2 for a wide character, 0 for a combining one, -1 for
// one that cannot be printed.
int TerminalColumns(char32_t c) {
    return ::wcwidth(static_cast<wchar_t>(c));
}

}  // namespace vorlisk
