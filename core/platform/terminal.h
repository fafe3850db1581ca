// SPDX-License-Identifier: MIT
#pragma once
// Whether a standard stream is a terminal, to choose between interactive and plain output.
namespace vorlisk {

enum class StandardStream { kInput, kOutput, kError };

bool IsTerminal(StandardStream stream);

// The columns a terminal gives character `c`: 0 for a combining mark, 2 for a wide East Asian
// character, -1 for a character it cannot show.
int TerminalColumns(char32_t c);

}  // namespace vorlisk
