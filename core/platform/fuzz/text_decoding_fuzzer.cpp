// SPDX-License-Identifier: MIT
// libFuzzer target for decoding device texts: the first byte picks the encoding (UTF-8,
// GB18030, Big5, the locale's or the automatic choice), the rest is the text. Properties: the
// capacity-bounded conversion agrees with the plain one, the decoded text survives the UTF-8
// round trip, and a text that decodes without a replacement in UTF-8 or GB18030 encodes back
// to its bytes.
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/text_codec.h"

namespace {

const char* const kEncodings[] = {"UTF-8", "GB18030", "BIG5", "", "auto"};

void CheckBoundedConversion(const std::string& source, const std::string& encoding,
                            const std::wstring& decoded, size_t capacity) {
    std::vector<wchar_t> buffer(capacity + 1, L'#');
    const bool fits = vorlisk::ConvertToWide(buffer.data(), capacity, source.c_str(), encoding);
    if (fits != (decoded.size() + 1 <= capacity) || buffer[capacity] != L'#')
        __builtin_trap();
    if (fits && std::wstring(buffer.data()) != decoded)
        __builtin_trap();
}

// Both encodings give every character one form, so a clean decoding is undone exactly.
void CheckCleanRoundTrip(std::string_view source, const std::string& encoding,
                         const std::wstring& decoded) {
    if ((encoding != "UTF-8" && encoding != "GB18030") || decoded.find(L'\uFFFD') != decoded.npos)
        return;
    if (vorlisk::EncodeFromWide(decoded, encoding) != source.substr(0, source.find('\0')))
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::setlocale(LC_ALL, "");  // the locale's charset is the one the run was started with
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const std::string encoding = kEncodings[data[0] % std::size(kEncodings)];
    const std::string source(reinterpret_cast<const char*>(data + 1), size - 1);
    const auto decoded = vorlisk::DecodeToWide(source, encoding);
    if (!decoded || decoded->find(L'\0') != std::wstring::npos)
        __builtin_trap();
    if (vorlisk::FromUtf8(vorlisk::ToUtf8(*decoded)) != *decoded)
        __builtin_trap();
    CheckBoundedConversion(source, encoding, *decoded, decoded->size() + 1);
    CheckBoundedConversion(source, encoding, *decoded, decoded->size() / 2);
    CheckCleanRoundTrip(source, encoding, *decoded);
    vorlisk::EncodeFromWide(*decoded, encoding);
    vorlisk::FromUtf8(std::string_view(source));
    return 0;
}
