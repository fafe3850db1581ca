// SPDX-License-Identifier: MIT
#include "core/platform/web_browser.h"

#include "core/platform/program_run.h"

namespace vorlisk {

const char* DefaultHandlerName() {
    return "xdg-open";
}

// Runs xdg-open directly, no shell, so the address is one argument whatever it holds.
OpenOutcome OpenWithDefaultHandler(const std::string& address) {
    const ProgramOutcome run = RunProgram({DefaultHandlerName(), address});
    if (!run.started)
        return {OpenStatus::kCannotStart, run.error};
    if (run.exit_code != 0)
        return {OpenStatus::kHandlerFailed, {}};
    return {OpenStatus::kOpened, {}};
}

}  // namespace vorlisk
