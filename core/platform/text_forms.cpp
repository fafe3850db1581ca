// SPDX-License-Identifier: MIT
#include "core/platform/text_codec.h"

#include <cstring>

namespace vorlisk {

// Adapts the optional results of the codec for callers that want a plain buffer or string.
bool ConvertToWide(wchar_t* destination, size_t capacity, const char* source,
                   const std::string& encoding) {
    auto wide = DecodeToWide(source, encoding);
    // The terminator needs room too: with capacity 4, "abc" fits and "abcd" does not.
    if (!wide || wide->size() + 1 > capacity)
        return false;
    std::memcpy(destination, wide->c_str(), (wide->size() + 1) * sizeof(wchar_t));
    return true;
}

std::string ToUtf8(std::wstring_view text) {
    // A failed conversion gives an empty string, just as empty text does.
    return EncodeFromWide(text, "UTF-8").value_or(std::string());
}

std::wstring FromUtf8(std::string_view text) {
    return DecodeToWide(text, "UTF-8").value_or(std::wstring());
}

}  // namespace vorlisk
