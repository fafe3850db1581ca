// SPDX-License-Identifier: MIT
#pragma once
// The translations built from the project's .ts files, for a window without Qt's translators.
#include <string_view>

#include "ui/texts.h"

namespace vorlisk::ui {

// The lookup for a language code ("zh_CN", "zh-CN", "zh"); empty (English) when there is no
// translation for it.
Catalogue::Lookup TranslationTable(std::string_view language);

}  // namespace vorlisk::ui
