// SPDX-License-Identifier: MIT
#pragma once
// Opening a web address with the desktop's default handler, started without a shell.
#include <string>

namespace vorlisk {

enum class OpenStatus { kOpened, kCannotStart, kHandlerFailed };

struct OpenOutcome {
    OpenStatus status = OpenStatus::kCannotStart;
    std::string error;  // why the handler could not start
};

// The handler's name for messages ("xdg-open").
const char* DefaultHandlerName();
// Waits until the handler has taken the address.
OpenOutcome OpenWithDefaultHandler(const std::string& address);

}  // namespace vorlisk
