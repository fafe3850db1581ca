// SPDX-License-Identifier: MIT
#include "core/platform/text_codec.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "core/platform/charset_conversion.h"

namespace vorlisk {
namespace {

// Chooses the character set for a text and hands the conversion to the system's converter. A named
// encoding goes straight through; the automatic one is settled by inspecting the bytes on
// decoding, and limited to ASCII on encoding. Decoding cuts the text at its first NUL before
// choosing, so bytes behind it cannot sway the choice. This name serves where the system has no
// East Asian set of its own.
constexpr const char* kFallbackCharset = "GB18030";

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length = 0;
        unsigned char low = 0x80, high = 0xBF;  // the bounds of the second byte
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            // After E0 a second byte below A0 would be an overlong form; after ED one above 9F
            // would be a surrogate.
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        // A sequence cut off at the end makes the whole text invalid, so "ab" followed by E5 89 is
        // not taken as UTF-8.
        if (text.size() - i < length)
            return false;
        for (size_t k = 1; k < length; ++k) {
            const auto byte = static_cast<unsigned char>(text[i + k]);
            if (byte < (k == 1 ? low : 0x80) || byte > (k == 1 ? high : 0xBF))
                return false;
        }
        i += length;
    }
    return true;
}

std::string_view UpToNul(std::string_view source) {
    // Without a NUL, find gives npos and substr keeps the whole text.
    return source.substr(0, source.find('\0'));
}

}  // namespace

bool IsAutomaticEncoding(std::string_view encoding) {
    // Giving both ends makes lengths count, so "automatic" does not match. Only the caller's name
    // is lowered, so the constant must stay lowercase.
    return std::equal(
        encoding.begin(), encoding.end(), std::string_view(kAutomaticEncoding).begin(),
        std::string_view(kAutomaticEncoding).end(),
        [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

std::string AutomaticCharsetFor(std::string_view source) {
    if (IsValidUtf8(UpToNul(source)))
        return "UTF-8";
    std::string own = SystemEastAsianCharset();
    return own.empty() ? kFallbackCharset : own;
}

bool IsKnownEncoding(const std::string& encoding) {
    return IsAutomaticEncoding(encoding) || SystemKnowsCharset(encoding);
}

std::optional<std::wstring> DecodeToWide(std::string_view source, const std::string& encoding) {
    source = UpToNul(source);
    if (!IsAutomaticEncoding(encoding))
        return SystemDecode(source, encoding);
    // Plain ASCII reads the same in the UTF-8 that the automatic choice takes for it: no
    // converter for the texts most devices send.
    if (std::all_of(source.begin(), source.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::wstring(source.begin(), source.end());
    return SystemDecode(source, AutomaticCharsetFor(source));
}

std::optional<std::string> EncodeFromWide(std::wstring_view source, const std::string& encoding) {
    if (!IsAutomaticEncoding(encoding))
        return SystemEncode(source, encoding);
    // The cast makes a negative value large where wchar_t is signed, so it is refused too.
    if (std::any_of(source.begin(), source.end(),
                    [](wchar_t c) { return static_cast<uint32_t>(c) > 0x7F; }))
        return std::nullopt;
    return std::string(source.begin(), source.end());
}

}  // namespace vorlisk
