// SPDX-License-Identifier: MIT
#pragma once
// The settings dialog: HTTP user and password, the default P2P server, the device text
// encoding, the window's language (System / English / 中文, from the next start), how many
// devices "Read firmware versions" asks at once and whether the list refreshes itself.
#include <windows.h>

#include <string>

#include "ui/web_settings.h"

namespace vorlisk::winapp {

// A setting shown as a check box: its caption in the window's language, and whether it is on.
struct CheckSetting {
    std::wstring caption;
    bool on = false;
};

// True when the operator chose OK; `settings`, `language` ("", "en", "zh_CN") and
// `auto_refresh` then hold the new values.
bool EditSettings(HWND owner, ui::WebSettings& settings, std::wstring& language,
                  CheckSetting& auto_refresh);

}  // namespace vorlisk::winapp
