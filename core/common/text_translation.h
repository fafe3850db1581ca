// SPDX-License-Identifier: MIT
#pragma once
// A front end's translation of the core's English operator texts: given an English text, the
// text to show. Empty: the English text as it is.
#include <functional>
#include <string>

namespace vorlisk {

using TextTranslation = std::function<std::wstring(const std::wstring& english)>;

inline std::wstring Translated(const TextTranslation& translate, const std::wstring& english) {
    return translate ? translate(english) : english;
}

}  // namespace vorlisk
