// SPDX-License-Identifier: MIT
#pragma once
// A console program started by a double-click gets a console of its own that closes when the
// program ends: such a start keeps the window open until Enter, so the usage can be read.
#include <cstdio>
#include <optional>

namespace vorlisk {

// Wait only for a start without arguments by a program alone on its console; an unknown
// process count (the query failed, or the system has no such console) never waits, so a
// script cannot hang.
bool ShouldWaitBeforeClosing(int argument_count, std::optional<unsigned long> console_processes);

// How many processes share this program's console; nullopt where that cannot be told.
std::optional<unsigned long> ConsoleProcessCount();

// After the usage was printed to `out`: asks for and waits for Enter when the start calls for it.
void KeepConsoleOpenIfAlone(int argument_count, std::FILE* out);

}  // namespace vorlisk
