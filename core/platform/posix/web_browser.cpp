// SPDX-License-Identifier: MIT
#include "core/platform/web_browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace vorlisk {

const char* DefaultHandlerName() {
    return "xdg-open";
}

// Runs xdg-open directly, no shell, so the address is one argument whatever it holds.
OpenOutcome OpenWithDefaultHandler(const std::string& address) {
    char program[] = "xdg-open";
    std::string argument = address;
    char* argv[] = {program, argument.data(), nullptr};
    pid_t child = 0;
    const int rc = ::posix_spawnp(&child, program, nullptr, nullptr, argv, environ);
    if (rc != 0)
        return {OpenStatus::kCannotStart, std::strerror(rc)};
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {OpenStatus::kHandlerFailed, {}};
    return {OpenStatus::kOpened, {}};
}

}  // namespace vorlisk
