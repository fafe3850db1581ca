// SPDX-License-Identifier: MIT
#pragma once
// The system's conversions for one named character set (iconv, or Windows code pages), beneath
// the automatic choice of text_codec.h. An empty name means the locale's character set.
#include <optional>
#include <string>
#include <string_view>

namespace vorlisk {

bool SystemKnowsCharset(const std::string& charset);
// Bytes not valid in `charset` become U+FFFD; nullopt when the charset is unknown.
std::optional<std::wstring> SystemDecode(std::string_view source, const std::string& charset);
// Nullopt when a character has no form in `charset` or it is unknown.
std::optional<std::string> SystemEncode(std::wstring_view source, const std::string& charset);

// The system's own legacy East Asian character set where it has one that GB18030 does not
// cover (Big5, Shift_JIS, EUC-KR and the like); empty otherwise.
std::string SystemEastAsianCharset();

}  // namespace vorlisk
