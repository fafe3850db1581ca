// SPDX-License-Identifier: MIT
#pragma once
// Conversions between 8-bit texts (device datagrams, HTTP, files) and the tool's wide text.
// An empty encoding name means the character set of the current locale; "auto" (any case) is
// the automatic choice for device texts: a text that is valid UTF-8 is read as UTF-8, any other
// in the system's legacy East Asian character set where it has one, else as GB18030 (which
// covers GBK). Under "auto" only ASCII can be written, since no device encoding is known.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vorlisk {

constexpr const char* kAutomaticEncoding = "auto";

bool IsAutomaticEncoding(std::string_view encoding);

std::string LocaleCharset();

// The character set "auto" reads `source` (up to its first NUL) in.
std::string AutomaticCharsetFor(std::string_view source);

// True when texts can be decoded from and encoded to `encoding` here (empty: the locale's).
bool IsKnownEncoding(const std::string& encoding);

// Decodes `source` (up to its first NUL); bytes that are not valid in `encoding` become U+FFFD.
// Returns nullopt only when the encoding itself is unknown.
std::optional<std::wstring> DecodeToWide(std::string_view source, const std::string& encoding = {});

// Encodes wide text; nullopt when a character has no form in `encoding` or it is unknown.
std::optional<std::string> EncodeFromWide(std::wstring_view source,
                                          const std::string& encoding = {});

// Writes the decoded NUL-terminated `source` and its terminator into `destination` when that
// needs at most `capacity` wide characters; otherwise returns false and leaves it untouched.
bool ConvertToWide(wchar_t* destination, size_t capacity, const char* source,
                   const std::string& encoding = {});

// UTF-8 forms for terminals, JSON and Qt.
std::string ToUtf8(std::wstring_view text);
std::wstring FromUtf8(std::string_view text);

}  // namespace vorlisk
