// SPDX-License-Identifier: MIT
#pragma once
// Running a helper program to its end, started without a shell so every argument reaches it as
// it is. POSIX only.
#include <string>
#include <vector>

namespace vorlisk {

struct ProgramOutcome {
    bool started = false;
    int exit_code = -1;  // -1: ended by a signal
    std::string error;   // why it could not start
};

// `arguments[0]` is the program, looked up in PATH.
ProgramOutcome RunProgram(const std::vector<std::string>& arguments);

}  // namespace vorlisk
