#pragma once
// Device texts are untrusted: these forms never let a control character reach a terminal raw.
#include <string>
#include <string_view>

namespace vorlisk::cli {

// UTF-8 with control characters (C0, DEL, C1) shown as \xNN or \u{NNNN}.
std::string TerminalSafe(std::wstring_view text);

// A JSON string literal, quotes included.
std::string JsonString(std::wstring_view text);

// A CSV field, quoted when it holds a comma, quote or line end; controls escaped as on a terminal.
std::string CsvField(std::wstring_view text);

}  // namespace vorlisk::cli
