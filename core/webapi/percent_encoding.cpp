// SPDX-License-Identifier: MIT
#include "core/webapi/percent_encoding.h"

namespace vorlisk {
namespace {

bool NeedsEncoding(unsigned char byte) {
    if (byte <= 0x20 || byte >= 0x7F)
        return true;
    return std::string_view("\"#%&+<>\\^`{|}").find(static_cast<char>(byte)) !=
           std::string_view::npos;
}

}  // namespace

std::string PercentEncodeValue(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : bytes) {
        // Where char is signed, 0xE9 would otherwise be negative and index kHex out of range.
        const auto byte = static_cast<unsigned char>(c);
        if (!NeedsEncoding(byte)) {
            out.push_back(c);
            continue;
        }
        out.push_back('%');
        out.push_back(kHex[byte >> 4]);
        out.push_back(kHex[byte & 0xF]);
    }
    return out;
}

}  // namespace vorlisk
