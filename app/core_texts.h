// SPDX-License-Identifier: MIT
#pragma once
// The core's English operator texts, as the window shows them: translated when the catalogue
// of the locale has them. The core owns the texts; core_texts.cpp names them for Qt's
// translation tools, and a test checks that every one the core can give is named there.
#include <QString>
#include <string>

#include "core/platform/text_translation.h"

QString TranslateCoreText(const std::string& english);  // UTF-8
std::wstring TranslateCoreText(const std::wstring& english);

// For the core's messages with their own translation step.
vorlisk::TextTranslation CoreTextTranslation();
