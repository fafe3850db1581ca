// SPDX-License-Identifier: MIT
#include "core/platform/program_run.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

// Runs a program, found through PATH, with this process's environment and waits for it to end. A
// failed start returns false with the error text; a child ended by a signal counts as started,
// with exit code -1.
extern char** environ;

namespace vorlisk {

ProgramOutcome RunProgram(const std::vector<std::string>& arguments) {
    // posix_spawnp takes non-const pointers, so argv points into these copies, which must not
    // change or move before the call.
    std::vector<std::string> copies = arguments;
    std::vector<char*> argv;
    for (std::string& argument : copies) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    // The error number is the return value itself, not errno.
    const int rc = ::posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ);
    if (rc != 0)
        return {false, -1, std::strerror(rc)};
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return {true, WIFEXITED(status) ? WEXITSTATUS(status) : -1, {}};
}

}  // namespace vorlisk
