// SPDX-License-Identifier: MIT
#pragma once
// The characters that show as nothing or change how their neighbours read: Unicode's default
// ignorable code points and its control, format and line/paragraph separator characters.
#include <span>

namespace vorlisk {

struct CodePointRange {
    char32_t first;
    char32_t last;  // included
};

// Sorted, disjoint and not adjacent; generated from Unicode's data files.
std::span<const CodePointRange> InvisibleCharacterRanges();

}  // namespace vorlisk
