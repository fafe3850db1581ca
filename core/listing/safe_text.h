// SPDX-License-Identifier: MIT
#pragma once
// Device texts are untrusted: these forms never let a control, bidirectional or invisible
// character reach a terminal, a spreadsheet or a screen in a way that changes what it reads.
#include <string>
#include <string_view>

namespace vorlisk {

// A character of InvisibleCharacterRanges(): controls (C0, DEL, C1), format characters such as
// the bidirectional marks, line and paragraph separators, and every default ignorable one.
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

// A cell for a spreadsheet (a CSV field's text, a copied cell): escaped as on a terminal, with a
// leading apostrophe when a spreadsheet would run it as a formula (first character after any
// blanks =, +, -, @, tab or CR), unless it is a plain number such as -1.
std::string SpreadsheetCell(std::wstring_view text);
void AppendSpreadsheetCell(std::string& out, std::wstring_view text);

// A CSV field: the spreadsheet cell, quoted when it holds a comma, semicolon or quote.
std::string CsvField(std::wstring_view text);
void AppendCsvField(std::string& out, std::wstring_view text);

// For the window: the text isolated (FSI ... PDI) so it cannot reorder its neighbours, with each
// unsafe character shown as a visible mark such as "⟨U+202E⟩".
std::wstring NeutraliseForDisplay(std::wstring_view text);

}  // namespace vorlisk
