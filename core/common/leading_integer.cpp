// SPDX-License-Identifier: MIT
#include "core/common/leading_integer.h"

#include <algorithm>
#include <cwctype>
#include <limits>

namespace vorlisk {
namespace {

// Serves both the narrow and the wide overload with one scan: it passes over blanks, takes a sign
// and gathers digits in 64 bits, capping the value after each digit.
template <typename Char>
int32_t Read(std::basic_string_view<Char> text) {
    size_t i = 0;
    while (i < text.size() && std::iswspace(static_cast<wint_t>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // 2147483648, one above the positive maximum, so that "-2147483648" stays exact. Capping at
    // each step also keeps value * 10 from overflowing.
    constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min(kLimit, value * 10 + (text[i] - '0'));
    if (negative)
        return static_cast<int32_t>(-value);
    return static_cast<int32_t>(std::min(value, kLimit - 1));
}

}  // namespace

int32_t ReadLeadingInteger(std::string_view text) {
    return Read(text);
}

int32_t ReadLeadingInteger(std::wstring_view text) {
    return Read(text);
}

}  // namespace vorlisk
