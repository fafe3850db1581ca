// SPDX-License-Identifier: MIT
#include "core/platform/charset_conversion.h"

#include "core/platform/text_codec.h"

#include <iconv.h>
#include <langinfo.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace vorlisk {
namespace {

// Owns one iconv conversion descriptor.
class Converter {
  public:
    // iconv_open takes the target charset first, the reverse of how a conversion reads. A failed
    // open is kept as an invalid handle, not thrown.
    Converter(const std::string& to, const std::string& from)
        : handle_(::iconv_open(to.c_str(), from.c_str())) {}
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    ~Converter() {
        if (Valid())
            ::iconv_close(handle_);
    }
    // iconv_open reports failure as -1 cast to iconv_t, so a null test would not find it.
    bool Valid() const { return handle_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t Get() const { return handle_; }

  private:
    iconv_t handle_;
};

std::string Resolve(const std::string& encoding) {
    return encoding.empty() ? LocaleCharset() : encoding;
}

// Opening a conversion is far dearer than converting a device name, and a search converts
// thousands: keep each thread's descriptors, reset before every use. Null when unknown.
iconv_t CachedConverter(const std::string& to, const std::string& from) {
    // Per thread because a descriptor carries conversion state and two threads may not use it at
    // once. The map owns the descriptors, so callers must not close them.
    thread_local std::map<std::pair<std::string, std::string>, std::unique_ptr<Converter>> cache;
    auto& converter = cache[{to, from}];
    // A failed open stays in the map as well, so an unknown name is tried once per thread and
    // direction.
    if (!converter)
        converter = std::make_unique<Converter>(to, from);
    if (!converter->Valid())
        return nullptr;
    ::iconv(converter->Get(), nullptr, nullptr, nullptr, nullptr);
    return converter->Get();
}

constexpr wchar_t kReplacement = L'\uFFFD';

}  // namespace

std::string LocaleCharset() {
    const char* name = ::nl_langinfo(CODESET);
    return (name != nullptr && *name != '\0') ? name : "ASCII";
}

// Decoding and encoding are separate iconv conversions, so a charset counts as known only when
// both can be opened.
bool SystemKnowsCharset(const std::string& charset) {
    const std::string name = Resolve(charset);
    return CachedConverter("WCHAR_T", name) != nullptr &&
           CachedConverter(name, "WCHAR_T") != nullptr;
}

std::optional<std::wstring> SystemDecode(std::string_view source, const std::string& charset) {
    iconv_t converter = CachedConverter("WCHAR_T", Resolve(charset));
    if (!converter)
        return std::nullopt;

    std::wstring result;
    std::vector<wchar_t> chunk(source.size() + 1);
    char* in = const_cast<char*>(source.data());
    size_t in_left = source.size();
    while (in_left > 0) {
        char* out = reinterpret_cast<char*>(chunk.data());
        size_t out_left = chunk.size() * sizeof(wchar_t);
        size_t rc = ::iconv(converter, &in, &in_left, &out, &out_left);
        // out_left counts bytes: with a 4-byte wchar_t, 4 elements and 12 bytes left, 4 - 3 = 1
        // character was produced.
        const size_t produced = chunk.size() - out_left / sizeof(wchar_t);
        // Taken before looking at rc, since a call that stops at a bad sequence has still
        // converted what came before it. UTF-8 bytes 41 FF 42 give A, then U+FFFD, then B.
        result.append(chunk.data(), produced);
        if (rc != static_cast<size_t>(-1))
            break;
        if (errno == E2BIG)
            continue;
        // An invalid or cut-off sequence: show one replacement for its first byte and go on.
        result.push_back(kReplacement);
        ++in;
        --in_left;
        ::iconv(converter, nullptr, nullptr, nullptr, nullptr);
    }
    return result;
}

std::optional<std::string> SystemEncode(std::wstring_view source, const std::string& charset) {
    iconv_t converter = CachedConverter(Resolve(charset), "WCHAR_T");
    if (!converter)
        return std::nullopt;

    std::string result;
    // Room for four bytes per character plus 16, so two characters get 24; longer output takes
    // further rounds through E2BIG.
    std::vector<char> chunk(source.size() * 4 + 16);
    char* in = reinterpret_cast<char*>(const_cast<wchar_t*>(source.data()));
    size_t in_left = source.size() * sizeof(wchar_t);
    for (;;) {
        char* out = chunk.data();
        size_t out_left = chunk.size();
        size_t rc = ::iconv(converter, in_left ? &in : nullptr, &in_left, &out, &out_left);
        result.append(chunk.data(), chunk.size() - out_left);
        if (rc != static_cast<size_t>(-1)) {
            if (in_left == 0)
                break;
            continue;
        }
        // Only a full chunk lets the loop go on; another error, such as a character the charset
        // lacks, discards the partial result.
        if (errno != E2BIG)
            return std::nullopt;
    }
    return result;
}

// Chinese locales (GBK, GB2312, EUC-CN, GB18030) are left out: GB18030 covers them.
std::string SystemEastAsianCharset() {
    static constexpr const char* kLegacy[] = {"BIG5",      "BIG5-HKSCS", "BIG5HKSCS", "EUC-TW",
                                              "SHIFT_JIS", "SJIS",       "EUC-JP",    "EUC-KR"};
    // The comparison ignores case, but the system's own spelling is returned: big5 matches BIG5
    // and comes back as big5.
    std::string upper = LocaleCharset();
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    for (const char* name : kLegacy)
        if (upper == name)
            return LocaleCharset();
    return {};
}

}  // namespace vorlisk
