// SPDX-License-Identifier: MIT
#include "core/webapi/web_page.h"

#include "core/discovery/dotted_address.h"

namespace vorlisk {
namespace {

// Builds the address of a device's web page: both texts must be printable ASCII without blanks,
// then pass as a dotted address and a port number, before they are joined unchanged.
std::optional<std::string> Ascii(std::wstring_view text) {
    std::string out;
    for (wchar_t c : text) {
        if (c <= 0x20 || c > 0x7E)
            return std::nullopt;
        out.push_back(static_cast<char>(c));
    }
    return out;
}

bool IsPortNumber(std::string_view text) {
    // At most five digits keep the value at 99999 or less, so the sum below can't overflow.
    if (text.empty() || text.size() > 5)
        return false;
    unsigned value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return value >= 1 && value <= 65535;
}

}  // namespace

std::optional<std::string> WebPageAddress(std::wstring_view ip_text, std::wstring_view port_text) {
    auto ip = Ascii(ip_text);
    auto port = Ascii(port_text);
    // The two optionals are tested first because the later checks dereference them.
    if (!ip || !port || !ParseStrictDottedAddress(*ip) || !IsPortNumber(*port))
        return std::nullopt;
    return "http://" + *ip + ":" + *port;
}

}  // namespace vorlisk
