// SPDX-License-Identifier: MIT
#include "core/platform/charset_conversion.h"

#include "core/platform/text_codec.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace vorlisk {
namespace {

struct NamedCodePage {
    const char* name;  // upper case
    UINT code_page;
    UINT fallback = 0;  // where the system lacks `code_page` (Wine has no 54936)
};

// The encodings devices and operators name, as Windows code pages. wchar_t is UTF-16 here:
// characters outside the BMP come as surrogate pairs.
constexpr NamedCodePage kCodePages[] = {
    {"UTF-8", CP_UTF8},    {"UTF8", CP_UTF8},
    {"GBK", 936},          {"CP936", 936},
    {"GB2312", 936},       {"GB18030", 54936, 936},
    {"BIG5", 950},         {"CP950", 950},
    {"ISO-8859-1", 28591}, {"ISO8859-1", 28591},
    {"LATIN1", 28591},     {"ASCII", 20127},
    {"US-ASCII", 20127},   {"ANSI_X3.4-1968", 20127},
    {"CP1252", 1252},      {"WINDOWS-1252", 1252},
    {"SHIFT_JIS", 932},    {"CP932", 932},
    {"EUC-KR", 51949},     {"CP949", 949},
    {"KOI8-R", 20866},
};

// Code pages that have every character and take WC_ERR_INVALID_CHARS instead of a default.
bool IsUnicodeCodePage(UINT code_page) {
    return code_page == CP_UTF8 || code_page == 54936;
}

// "CP850" and the like, as LocaleCharset names the system's code page.
std::optional<UINT> NumberedCodePage(const std::string& upper) {
    if (upper.size() < 3 || upper.size() > 8 || upper.compare(0, 2, "CP") != 0 ||
        upper.find_first_not_of("0123456789", 2) != std::string::npos)
        return std::nullopt;
    const auto code_page = static_cast<UINT>(std::stoul(upper.substr(2)));
    return ::IsValidCodePage(code_page) ? std::optional(code_page) : std::nullopt;
}

std::optional<UINT> CodePageOf(const std::string& encoding) {
    if (encoding.empty())
        return ::GetACP();
    std::string upper = encoding;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    for (const NamedCodePage& entry : kCodePages) {
        if (upper != entry.name)
            continue;
        if (::IsValidCodePage(entry.code_page))
            return entry.code_page;
        if (entry.fallback != 0 && ::IsValidCodePage(entry.fallback))
            return entry.fallback;
        return std::nullopt;
    }
    return NumberedCodePage(upper);
}

}  // namespace

std::string LocaleCharset() {
    const UINT code_page = ::GetACP();
    return code_page == CP_UTF8 ? "UTF-8" : "CP" + std::to_string(code_page);
}

bool SystemKnowsCharset(const std::string& charset) {
    return CodePageOf(charset).has_value();
}

// Invalid bytes become U+FFFD: MultiByteToWideChar does so without MB_ERR_INVALID_CHARS.
std::optional<std::wstring> SystemDecode(std::string_view source, const std::string& charset) {
    const std::optional<UINT> code_page = CodePageOf(charset);
    if (!code_page)
        return std::nullopt;
    if (source.empty())
        return std::wstring();
    const int length = static_cast<int>(source.size());
    const int needed = ::MultiByteToWideChar(*code_page, 0, source.data(), length, nullptr, 0);
    if (needed <= 0)
        return std::nullopt;
    std::wstring result(static_cast<size_t>(needed), L'\0');
    ::MultiByteToWideChar(*code_page, 0, source.data(), length, result.data(), needed);
    return result;
}

std::optional<std::string> SystemEncode(std::wstring_view source, const std::string& charset) {
    const std::optional<UINT> code_page = CodePageOf(charset);
    if (!code_page)
        return std::nullopt;
    if (source.empty())
        return std::string();
    const bool unicode = IsUnicodeCodePage(*code_page);
    const DWORD flags = unicode ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    BOOL lacks = FALSE;
    BOOL* lacks_flag = unicode ? nullptr : &lacks;
    const int length = static_cast<int>(source.size());
    const int needed = ::WideCharToMultiByte(*code_page, flags, source.data(), length, nullptr, 0,
                                             nullptr, lacks_flag);
    if (needed <= 0 || lacks)
        return std::nullopt;
    std::string result(static_cast<size_t>(needed), '\0');
    ::WideCharToMultiByte(*code_page, flags, source.data(), length, result.data(), needed, nullptr,
                          nullptr);
    return result;
}

// Japanese, Korean and Traditional Chinese ANSI code pages; 936 is left out: GB18030 covers it.
std::string SystemEastAsianCharset() {
    const UINT code_page = ::GetACP();
    if (code_page == 932 || code_page == 949 || code_page == 950)
        return "CP" + std::to_string(code_page);
    return {};
}

}  // namespace vorlisk
