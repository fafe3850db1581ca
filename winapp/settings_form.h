// SPDX-License-Identifier: MIT
#pragma once
// The settings dialog: the shared form's fields (ui/settings_form.h) in the window's language,
// then whether the list refreshes itself.
#include <windows.h>

#include "ui/profile.h"
#include "ui/texts.h"

namespace vorlisk::winapp {

// True when the operator chose OK; `settings` then holds the new values.
bool EditSettings(HWND owner, const ui::Catalogue& texts, ui::StoredSettings& settings);

}  // namespace vorlisk::winapp
