// SPDX-License-Identifier: MIT
#include "ui/text_format.h"

#include <vector>

namespace vorlisk::ui {

// Builds display strings: a left-to-right scan swaps each % with a digit 1 to 9 that has a value,
// stepping over both characters. A placeholder without a value or a lone % is copied as is, so
// "%1%" with 40 gives "40%".
std::wstring Format(const std::wstring& pattern, std::initializer_list<std::wstring> values) {
    const std::vector<std::wstring> filled(values);
    std::wstring text;
    text.reserve(pattern.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        const wchar_t next = i + 1 < pattern.size() ? pattern[i + 1] : L'\0';
        const size_t index = static_cast<size_t>(next - L'1');
        if (pattern[i] == L'%' && next >= L'1' && next <= L'9' && index < filled.size()) {
            text += filled[index];
            ++i;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

std::wstring Number(long long value) {
    return std::to_wstring(value);
}

std::wstring Trimmed(const std::wstring& text) {
    const size_t first = text.find_first_not_of(L" \t");
    if (first == std::wstring::npos)
        return {};
    // The test above guarantees that this search finds something: "  a b " has first 2, last 4,
    // length 3.
    return text.substr(first, text.find_last_not_of(L" \t") - first + 1);
}

}  // namespace vorlisk::ui
