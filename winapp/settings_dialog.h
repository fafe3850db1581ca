// SPDX-License-Identifier: MIT
#pragma once
// The settings dialog: HTTP user and password, the default P2P server, the device text
// encoding, the window's language (System / English / 中文, from the next start) and how many
// devices "Read firmware versions" asks at once.
#include <windows.h>

#include <string>

#include "ui/web_settings.h"

namespace vorlisk::winapp {

// True when the operator chose OK; `settings` and `language` ("", "en", "zh_CN") then hold the
// new values.
bool EditSettings(HWND owner, ui::WebSettings& settings, std::wstring& language);

}  // namespace vorlisk::winapp
