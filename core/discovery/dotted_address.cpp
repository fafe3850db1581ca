// SPDX-License-Identifier: MIT
#include "core/discovery/dotted_address.h"

#include <charconv>

#include "core/common/leading_integer.h"

namespace vorlisk {
namespace {

// Converts between dotted IPv4 text and 32-bit numbers, with three readers of different
// strictness. Each reader shifts its result left by 8 bits before adding a part, so the first part
// ends up in the top byte. The lenient reader returns a number for whatever text it gets, while
// the other two give nullopt at the first part that breaks their rules. Two templates serve narrow
// and wide text alike, and their public overloads just forward to them.
template <typename Char>
uint32_t ParseLenient(std::basic_string_view<Char> text) {
    using View = std::basic_string_view<Char>;
    uint32_t result = 0;
    long p = -1;
    for (int i = 0; i < 3; ++i) {
        const long s = p + 1;
        const size_t found = static_cast<size_t>(s) <= text.size() ? text.find('.', s) : View::npos;
        // Without a further dot, p returns to -1: the negative length makes this part empty, and
        // the next part starts at the beginning of the text again. So "10.0.0" reads as 10.0.0.10.
        p = found == View::npos ? -1 : static_cast<long>(found);
        const long length = p - s;
        View part =
            (length < 0 || static_cast<size_t>(s) > text.size()) ? View() : text.substr(s, length);
        result = result << 8 | static_cast<uint8_t>(ReadLeadingInteger(part));
    }
    const size_t last = static_cast<size_t>(p + 1);
    return result << 8 | static_cast<uint8_t>(
                             ReadLeadingInteger(last <= text.size() ? text.substr(last) : View()));
}

template <typename Char>
std::optional<uint32_t> ParseNamed(std::basic_string_view<Char> text) {
    const auto blank = [](Char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    const auto digit = [](Char c) { return c >= '0' && c <= '9'; };
    size_t at = 0, end = text.size();
    while (at < end && blank(text[at])) ++at;
    while (end > at && blank(text[end - 1])) --end;
    uint32_t result = 0;
    for (int i = 0; i < 4; ++i) {
        if (i > 0 && (at == end || text[at++] != '.'))
            return std::nullopt;
        if (at == end || !digit(text[at]))
            return std::nullopt;
        unsigned value = 0;
        // Checking after each digit keeps value at 2559 or less, so a long run of digits cannot
        // overflow it, while "010" still reads as 10.
        for (; at < end && digit(text[at]); ++at)
            if ((value = value * 10 + static_cast<unsigned>(text[at] - '0')) > 255)
                return std::nullopt;
        result = result << 8 | value;
    }
    if (end - at > 1)
        return std::nullopt;
    return result;
}

}  // namespace

std::string FormatDottedAddress(uint32_t address) {
    return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xFF) + "." +
           std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF);
}

uint32_t ParseDottedAddress(std::wstring_view text) {
    return ParseLenient(text);
}
uint32_t ParseDottedAddress(std::string_view text) {
    return ParseLenient(text);
}

std::optional<uint32_t> ParseStrictDottedAddress(std::string_view text) {
    uint32_t result = 0;
    const char* p = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            if (p == end || *p != '.')
                return std::nullopt;
            ++p;
        }
        if (p == end || *p < '0' || *p > '9')
            return std::nullopt;
        unsigned value = 0;
        // On overflow from_chars leaves value at 0, which would pass the range test, so ec has to
        // be checked too.
        auto [next, ec] = std::from_chars(p, end, value);
        // A leading zero reads as octal to some parsers: refuse it rather than guess.
        if (ec != std::errc() || value > 255 || next - p > 3 || (next - p > 1 && *p == '0'))
            return std::nullopt;
        result = result << 8 | value;
        p = next;
    }
    if (p != end)
        return std::nullopt;
    return result;
}

std::optional<uint32_t> ParseNamedAddress(std::wstring_view text) {
    return ParseNamed(text);
}
std::optional<uint32_t> ParseNamedAddress(std::string_view text) {
    return ParseNamed(text);
}

}  // namespace vorlisk
