// SPDX-License-Identifier: MIT
#pragma once
// What the window tells and asks the operator: message boxes titled with the application name
// (the program file's name without its extension).
#include <windows.h>

#include <string>

namespace vorlisk::winapp {

enum class Tone { kInformation, kWarning, kQuestion };

const std::wstring& ApplicationName();
void Tell(HWND owner, const std::wstring& text, Tone tone = Tone::kInformation);
// OK and Cancel; true for OK.
bool Confirm(HWND owner, const std::wstring& text, Tone tone = Tone::kWarning);

}  // namespace vorlisk::winapp
