// SPDX-License-Identifier: MIT
#pragma once
// A strict reader of one JSON string literal, for checking what the writers produce: raw
// controls, bad escapes and malformed UTF-8 are refused.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorlisk::test {

namespace json_detail {

// A 16-bit wchar_t (Windows) holds a character beyond U+FFFF as a surrogate pair.
inline void AppendWide(std::wstring& text, uint32_t code) {
    if (sizeof(wchar_t) == 2 && code > 0xFFFF) {
        code -= 0x10000;
        text += static_cast<wchar_t>(0xD800 + (code >> 10));
        text += static_cast<wchar_t>(0xDC00 + (code & 0x3FF));
        return;
    }
    text += static_cast<wchar_t>(code);
}

inline std::optional<uint32_t> Hex4(std::string_view text, size_t at) {
    if (at + 4 > text.size())
        return std::nullopt;
    uint32_t value = 0;
    for (size_t i = at; i < at + 4; ++i) {
        const char c = text[i];
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                 : -1;
        if (digit < 0)
            return std::nullopt;
        value = value << 4 | static_cast<uint32_t>(digit);
    }
    return value;
}

// One UTF-8 sequence at `at`; advances `at`.
inline std::optional<uint32_t> Utf8(std::string_view text, size_t& at) {
    const auto lead = static_cast<uint8_t>(text[at]);
    const int length = lead < 0x80       ? 1
                       : lead >> 5 == 6  ? 2
                       : lead >> 4 == 14 ? 3
                       : lead >> 3 == 30 ? 4
                                         : 0;
    if (length == 0 || at + length > text.size())
        return std::nullopt;
    uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<uint8_t>(text[at + i]);
        if (next >> 6 != 2)
            return std::nullopt;
        code = code << 6 | (next & 0x3F);
    }
    static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000))
        return std::nullopt;
    at += length;
    return code;
}

}  // namespace json_detail

// The text of the literal that starts at json[0]; `consumed` is its length, quotes included.
inline std::optional<std::wstring> ReadJsonString(std::string_view json, size_t& consumed) {
    if (json.empty() || json[0] != '"')
        return std::nullopt;
    std::wstring text;
    for (size_t at = 1; at < json.size();) {
        const char c = json[at];
        if (c == '"') {
            consumed = at + 1;
            return text;
        }
        if (static_cast<uint8_t>(c) < 0x20)
            return std::nullopt;
        if (c != '\\') {
            auto code = json_detail::Utf8(json, at);
            if (!code)
                return std::nullopt;
            json_detail::AppendWide(text, *code);
            continue;
        }
        if (at + 1 >= json.size())
            return std::nullopt;
        const char escape = json[at + 1];
        static constexpr std::string_view kSimple = "\"\\/bfnrt";
        static constexpr std::wstring_view kMeaning = L"\"\\/\b\f\n\r\t";
        if (auto i = kSimple.find(escape); i != std::string_view::npos) {
            text += kMeaning[i];
            at += 2;
            continue;
        }
        if (escape != 'u')
            return std::nullopt;
        auto unit = json_detail::Hex4(json, at + 2);
        if (!unit || (*unit >= 0xDC00 && *unit < 0xE000))
            return std::nullopt;
        at += 6;
        if (*unit >= 0xD800 && *unit < 0xDC00) {
            // A character beyond U+FFFF: only as a high surrogate followed by a low one.
            auto low = json.substr(at, 2) == "\\u" ? json_detail::Hex4(json, at + 2) : std::nullopt;
            if (!low || *low < 0xDC00 || *low >= 0xE000)
                return std::nullopt;
            json_detail::AppendWide(text, 0x10000 + ((*unit - 0xD800) << 10) + (*low - 0xDC00));
            at += 6;
            continue;
        }
        text += static_cast<wchar_t>(*unit);
    }
    return std::nullopt;
}

}  // namespace vorlisk::test
