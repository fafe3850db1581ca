// SPDX-License-Identifier: MIT
#pragma once
// The settings dialog: the shared form's fields (ui/settings_form.h) in the window's language,
// then whether the list refreshes itself.
#include <windows.h>

#include <string>

#include "ui/texts.h"
#include "ui/web_settings.h"

namespace vorlisk::winapp {

// A setting shown as a check box: its caption in the window's language, and whether it is on.
struct CheckSetting {
    std::wstring caption;
    bool on = false;
};

// True when the operator chose OK; `settings`, `language` ("", "en", "zh_CN") and
// `auto_refresh` then hold the new values.
bool EditSettings(HWND owner, const ui::Catalogue& texts, ui::WebSettings& settings,
                  std::wstring& language, CheckSetting& auto_refresh);

}  // namespace vorlisk::winapp
