// SPDX-License-Identifier: MIT
#pragma once
// Device texts are untrusted: these forms never let a control, bidirectional or invisible
// character reach a terminal, a spreadsheet or a screen in a way that changes what it reads.
#include <string>
#include <string_view>

namespace vorlisk {

// Control characters (C0, DEL, C1) and the bidirectional and invisible formatting characters
// (U+061C, U+200B-U+200F, U+2028-U+202E, U+2060-U+2069, U+FEFF).
bool IsUnsafeCharacter(char32_t c);

// UTF-8 with controls below U+0100 shown as \xNN, the other unsafe characters as \u{NNNN}, and
// \ as \\.
std::string TerminalSafe(std::wstring_view text);
void AppendTerminalSafe(std::string& out, std::wstring_view text);

// The columns TerminalSafe(text) takes on a terminal.
size_t TerminalWidth(std::wstring_view text);

// A JSON string literal, quotes included; unsafe characters as \uNNNN.
std::string JsonString(std::wstring_view text);
void AppendJsonString(std::string& out, std::wstring_view text);

// A CSV field: escaped as on a terminal, quoted when it holds a comma or quote, and with a
// leading apostrophe when a spreadsheet would run it as a formula (first character =, +, -, @,
// tab or CR), unless it is a plain number such as -1.
std::string CsvField(std::wstring_view text);
void AppendCsvField(std::string& out, std::wstring_view text);

// For the window: the text isolated (FSI ... PDI) so it cannot reorder its neighbours, with each
// unsafe character shown as a visible mark such as "⟨U+202E⟩".
std::wstring NeutraliseForDisplay(std::wstring_view text);

}  // namespace vorlisk
