// SPDX-License-Identifier: MIT
#include "core/listing/safe_text.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>

#include "core/listing/invisible_characters.h"
#include "core/platform/terminal.h"

namespace vorlisk {
namespace {

constexpr wchar_t kFirstStrongIsolate = 0x2068;
constexpr wchar_t kPopDirectionalIsolate = 0x2069;

// The next character of `text` from `i` on, stepping `i` past it. Where wchar_t has 16 bits
// (Windows) a surrogate pair is one character; a lone surrogate stays itself.
char32_t NextCharacter(std::wstring_view text, size_t& i) {
    const auto first = static_cast<char32_t>(text[i++]);
    if constexpr (sizeof(wchar_t) == 2) {
        if (first >= 0xD800 && first < 0xDC00 && i < text.size()) {
            const auto second = static_cast<char32_t>(text[i]);
            if (second >= 0xDC00 && second < 0xE000) {
                ++i;
                return 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00);
            }
        }
    }
    return first;
}

// Encoded here rather than through the locale converter: the writers run over 65,536 rows.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Surrogates and values past U+10FFFF have no UTF-8 form; they are shown as escapes too.
bool HasNoUtf8Form(char32_t c) {
    return (c >= 0xD800 && c < 0xE000) || c > 0x10FFFF;
}

void AppendFormatted(std::string& out, const char* format, char32_t c) {
    char buffer[16];
    const int length = std::snprintf(buffer, sizeof buffer, format, static_cast<unsigned>(c));
    out.append(buffer, static_cast<size_t>(length));
}

const char* TerminalEscapeFormat(char32_t c) {
    return c < 0x100 ? "\\x%02X" : "\\u{%04X}";
}

// \uNNNN; a character beyond U+FFFF as its two surrogates, the only form JSON has for it.
void AppendJsonEscape(std::string& out, char32_t c) {
    if (c < 0x10000) {
        AppendFormatted(out, "\\u%04X", c);
        return;
    }
    AppendFormatted(out, "\\u%04X", 0xD800 + ((c - 0x10000) >> 10));
    AppendFormatted(out, "\\u%04X", 0xDC00 + ((c - 0x10000) & 0x3FF));
}

// Printable ASCII other than quote and backslash: the same in every output form.
bool IsPlainAscii(wchar_t c) {
    return c >= 0x20 && c < 0x7F && c != L'"' && c != L'\\';
}

// Appends the leading run of plain ASCII in one step (most device texts are nothing else) and
// returns the rest.
std::wstring_view AppendPlainAsciiRun(std::string& out, std::wstring_view text) {
    size_t run = 0;
    while (run < text.size() && IsPlainAscii(text[run])) ++run;
    const size_t at = out.size();
    out.resize(at + run);
    for (size_t i = 0; i < run; ++i) out[at + i] = static_cast<char>(text[i]);
    return text.substr(run);
}

// A character TerminalSafe writes as an escape.
bool EscapedOnTerminal(char32_t c) {
    return IsUnsafeCharacter(c) || HasNoUtf8Form(c);
}

bool IsPlainNumber(std::wstring_view text) {
    size_t i = (!text.empty() && (text[0] == L'-' || text[0] == L'+')) ? 1 : 0;
    bool digits = false, point = false;
    for (; i < text.size(); ++i) {
        if (text[i] >= L'0' && text[i] <= L'9')
            digits = true;
        else if (text[i] == L'.' && !point && digits)
            point = true;
        else
            return false;
    }
    return digits && text.back() != L'.';
}

// A spreadsheet skips leading blanks before it looks for a formula: " =1+1" runs too.
bool RunsAsFormula(std::wstring_view text) {
    text.remove_prefix(std::min(text.find_first_not_of(L' '), text.size()));
    if (text.empty() || std::wstring_view(L"=+-@\t\r").find(text[0]) == std::wstring_view::npos)
        return false;
    return !IsPlainNumber(text);
}

}  // namespace

bool IsUnsafeCharacter(char32_t c) {
    const std::span<const CodePointRange> ranges = InvisibleCharacterRanges();
    // The first range that ends at or after `c`.
    const auto range = std::lower_bound(
        ranges.begin(), ranges.end(), c,
        [](const CodePointRange& r, char32_t code_point) { return r.last < code_point; });
    return range != ranges.end() && range->first <= c;
}

void AppendTerminalSafe(std::string& out, std::wstring_view text) {
    const std::wstring_view rest = AppendPlainAsciiRun(out, text);
    for (size_t i = 0; i < rest.size();) {
        const char32_t c = NextCharacter(rest, i);
        if (c == L'\\')
            out += "\\\\";
        else if (EscapedOnTerminal(c))
            AppendFormatted(out, TerminalEscapeFormat(c), c);
        else
            AppendUtf8(out, c);
    }
}

std::string TerminalSafe(std::wstring_view text) {
    std::string out;
    AppendTerminalSafe(out, text);
    return out;
}

size_t TerminalWidth(std::wstring_view text) {
    size_t width = 0;
    for (size_t i = 0; i < text.size();) {
        const char32_t c = NextCharacter(text, i);
        if (c == L'\\') {
            width += 2;
        } else if (EscapedOnTerminal(c)) {
            std::string escape;
            AppendFormatted(escape, TerminalEscapeFormat(c), c);
            width += escape.size();
        } else {
            // A character the terminal cannot measure is counted as one column.
            const int columns = TerminalColumns(c);
            width += columns < 0 ? 1 : static_cast<size_t>(columns);
        }
    }
    return width;
}

void AppendJsonString(std::string& out, std::wstring_view text) {
    out += '"';
    const std::wstring_view rest = AppendPlainAsciiRun(out, text);
    for (size_t i = 0; i < rest.size();) {
        const char32_t c = NextCharacter(rest, i);
        if (c == L'"' || c == L'\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (HasNoUtf8Form(c)) {
            AppendUtf8(out, 0xFFFD);  // JSON has no escape for it either
        } else if (IsUnsafeCharacter(c)) {
            AppendJsonEscape(out, c);
        } else {
            AppendUtf8(out, c);
        }
    }
    out += '"';
}

std::string JsonString(std::wstring_view text) {
    std::string out;
    AppendJsonString(out, text);
    return out;
}

void AppendSpreadsheetCell(std::string& out, std::wstring_view text) {
    if (RunsAsFormula(text))
        out += '\'';
    AppendTerminalSafe(out, text);
}

std::string SpreadsheetCell(std::wstring_view text) {
    std::string out;
    AppendSpreadsheetCell(out, text);
    return out;
}

void AppendCsvField(std::string& out, std::wstring_view text) {
    const size_t start = out.size();
    AppendSpreadsheetCell(out, text);
    // A semicolon too: readers in many locales split at it, and "a;=1" would run its "=1".
    if (out.find_first_of(",;\"", start) == std::string::npos)
        return;
    std::string quoted = "\"";
    for (size_t i = start; i < out.size(); ++i) {
        if (out[i] == '"')
            quoted += '"';
        quoted += out[i];
    }
    out.resize(start);
    out += quoted;
    out += '"';
}

std::string CsvField(std::wstring_view text) {
    std::string out;
    AppendCsvField(out, text);
    return out;
}

std::wstring NeutraliseForDisplay(std::wstring_view text) {
    std::wstring out(1, kFirstStrongIsolate);
    for (size_t i = 0; i < text.size();) {
        const size_t start = i;
        const char32_t c = NextCharacter(text, i);
        if (!EscapedOnTerminal(c)) {
            out += text.substr(start, i - start);
            continue;
        }
        wchar_t mark[16];
        std::swprintf(mark, 16, L"\u27E8U+%04X\u27E9", static_cast<unsigned>(c));
        out += mark;
    }
    return out + kPopDirectionalIsolate;
}

}  // namespace vorlisk
