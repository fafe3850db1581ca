// SPDX-License-Identifier: MIT
// libFuzzer target for the saved column widths read from the profile file. Properties: decoded
// letters encode back to the same text, and widths come only as many as asked, never negative.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/column_width_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const int column_count = static_cast<int8_t>(data[0]);
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::u16string text(rest.begin(), rest.end());
    const auto bytes = DecodeProfileLetters(text);
    if (bytes && EncodeProfileLetters(*bytes) != text)
        __builtin_trap();
    for (std::string_view value : {rest, bytes ? std::string_view(*bytes) : rest}) {
        const auto widths = DecodeColumnWidths(value, column_count);
        if (!widths)
            continue;
        if (static_cast<int>(widths->size()) != column_count)
            __builtin_trap();
        for (int width : *widths)
            if (width < 0)
                __builtin_trap();
    }
    return 0;
}
