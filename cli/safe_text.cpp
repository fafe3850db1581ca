/*
 * Turns wide device texts into UTF-8 for a terminal, a JSON document or a CSV file. The terminal
 * and JSON forms walk the text once, collect ordinary characters in a run, and convert that run
 * whenever a character needs an escape and once more at the end. The CSV form starts from the
 * terminal form and adds only the quoting.
 */
#include "cli/safe_text.h"

#include <cstdio>

#include "core/platform/text_codec.h"

namespace vorlisk::cli {
namespace {

bool IsControl(wchar_t c) {
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0);
}

std::string Escaped(wchar_t c) {
    char buffer[16];
    if (c < 0x100)
        std::snprintf(buffer, sizeof buffer, "\\x%02X", static_cast<unsigned>(c));
    else
        std::snprintf(buffer, sizeof buffer, "\\u{%04X}", static_cast<unsigned>(c));
    return buffer;
}

}  // namespace

std::string TerminalSafe(std::wstring_view text) {
    std::string out;
    std::wstring run;
    for (wchar_t c : text) {
        // The backslash is doubled so that escapes stay unambiguous: a device that sends the four
        // characters \x1B shows as \\x1B, while a real escape character shows as \x1B.
        if (!IsControl(c) && c != L'\\') {
            // Characters are converted as a run, not singly, because where wchar_t has 16 bits a
            // character may span two units that must reach ToUtf8 together.
            run.push_back(c);
            continue;
        }
        out += ToUtf8(run);
        run.clear();
        out += (c == L'\\') ? std::string("\\\\") : Escaped(c);
    }
    return out + ToUtf8(run);
}

std::string JsonString(std::wstring_view text) {
    std::string out = "\"";
    std::wstring run;
    auto flush = [&] {
        out += ToUtf8(run);
        run.clear();
    };
    for (wchar_t c : text) {
        if (c == L'"' || c == L'\\') {
            flush();
            out += '\\';
            out += static_cast<char>(c);
        } else if (IsControl(c)) {
            flush();
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(c));
            out += buffer;
        } else {
            run.push_back(c);
        }
    }
    flush();
    return out + "\"";
}

std::string CsvField(std::wstring_view text) {
    std::string safe = TerminalSafe(text);
    // Line ends need no test here: TerminalSafe has already turned them into \x0A or \x0D. In a
    // quoted field each quote is doubled, so a,"b becomes "a,""b".
    if (safe.find_first_of(",\"") == std::string::npos)
        return safe;
    std::string out = "\"";
    for (char c : safe) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

}  // namespace vorlisk::cli
