// SPDX-License-Identifier: MIT
#include "core/platform/web_browser.h"

#include <windows.h>

#include <shellapi.h>

#include "core/platform/text_codec.h"

namespace vorlisk {

const char* DefaultHandlerName() {
    return "ShellExecute";
}

// The shell hands the address to the default browser; no command line is built from it.
OpenOutcome OpenWithDefaultHandler(const std::string& address) {
    const std::wstring target = FromUtf8(address);
    const auto rc = reinterpret_cast<INT_PTR>(
        ::ShellExecuteW(nullptr, L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    // Values up to 32 are errors.
    if (rc <= 32)
        return {OpenStatus::kHandlerFailed, "ShellExecute error " + std::to_string(rc)};
    return {OpenStatus::kOpened, {}};
}

}  // namespace vorlisk
