// SPDX-License-Identifier: MIT
#pragma once
// Fills %1 … %9 of a catalogue text in one pass, so a value that itself holds "%2" (a device's
// name, say) is never filled in again.
#include <initializer_list>
#include <string>

namespace vorlisk::ui {

std::wstring Format(const std::wstring& pattern, std::initializer_list<std::wstring> values);

// A number as the status line and the messages show it.
std::wstring Number(long long value);

// The text without the blanks and tabs at its ends, as a typed field is taken.
std::wstring Trimmed(const std::wstring& text);

}  // namespace vorlisk::ui
