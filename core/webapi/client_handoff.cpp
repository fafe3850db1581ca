// SPDX-License-Identifier: MIT
#include "core/webapi/client_handoff.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "core/common/trace.h"
#include "core/platform/small_file.h"
#include "core/platform/text_codec.h"

namespace vorlisk {
namespace {

// Finds the client window's title in INI text. ReadClientWindowTitle loads the whole file,
// ClientTitleFromIni skips a byte order mark, and FindValue scans line by line for the key; the
// value then loses its quotes, is decoded and is cut to length. Until the decoding, each step
// returns a view into the same text, which must stay alive that long.
constexpr std::string_view kSection = "STRING";
constexpr std::string_view kKey = "client";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
// The title buffer holds 255 characters with its terminator.
constexpr size_t kMaxTitleLength = 254;

std::string_view TrimBlanks(std::string_view text) {
    // The carriage return counts as a blank because FindValue splits at '\n' alone, so CRLF lines
    // still end in one.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // tolower is undefined for negative values other than EOF, which bytes above 0x7F become
        // where char is signed.
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

std::string_view WithoutEnclosingQuotes(std::string_view value) {
    // The length test keeps a lone quote from serving as both ends. Blanks inside the quotes
    // survive, as trimming came earlier.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// The raw value of the first matching key in a matching section.
std::optional<std::string_view> FindValue(std::string_view text) {
    bool in_section = false;
    while (!text.empty()) {
        const size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = TrimBlanks(text.substr(0, end));
        // Skips the newline too, but never past the end: a last line "a=b" without one has end 3,
        // and 3 characters are removed, not 4.
        text.remove_prefix(std::min(end + 1, text.size()));
        if (!line.empty() && line.front() == '[') {
            // A header without its closing bracket is ignored and leaves the current section in
            // force.
            const size_t close = line.find(']');
            if (close == std::string_view::npos)
                continue;
            in_section = SameNameIgnoringCase(TrimBlanks(line.substr(1, close - 1)), kSection);
            continue;
        }
        // The first '=' divides the line, so "client=a=b" gives "a=b".
        const size_t equals = line.find('=');
        if (!in_section || equals == std::string_view::npos)
            continue;
        if (SameNameIgnoringCase(TrimBlanks(line.substr(0, equals)), kKey))
            return TrimBlanks(line.substr(equals + 1));
    }
    return std::nullopt;
}

// True for a file that may be read; a file that is there but may not be gets a trace line.
bool Usable(const std::string& path, SmallFileStatus status) {
    if (status == SmallFileStatus::kOk)
        return true;
    if (status != SmallFileStatus::kMissing)
        Trace("hand-off: " + path + " " + DescribeSmallFileStatus(status) +
              ", so it is not read: the client window title is the default");
    return false;
}

}  // namespace

std::wstring ClientTitleFromIni(std::string_view ini_text) {
    // Left in place, the mark would hide a section header on the first line, which must begin with
    // '['.
    if (ini_text.starts_with(kUtf8Bom))
        ini_text.remove_prefix(kUtf8Bom.size());
    auto value = FindValue(ini_text);
    if (!value)
        return kDefaultClientTitle;
    const std::string_view title = WithoutEnclosingQuotes(*value);
    // Text that cannot be decoded becomes empty here and so ends as the default title.
    std::wstring wide = DecodeToWide(title).value_or(std::wstring());
    if (wide.size() > kMaxTitleLength)
        wide.resize(kMaxTitleLength);
    return wide.empty() ? kDefaultClientTitle : wide;
}

std::wstring ReadClientWindowTitle(const std::string& path) {
    const SmallFile file = ReadSmallFile(path, kMaxClientConfigBytes);
    if (!Usable(path, file.status))
        return kDefaultClientTitle;
    return ClientTitleFromIni(file.bytes);
}

bool MayReadClientConfig(const std::string& path) {
    return Usable(path, CheckSmallFile(path, kMaxClientConfigBytes));
}

}  // namespace vorlisk
