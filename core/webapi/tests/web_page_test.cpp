// SPDX-License-Identifier: MIT
#include "core/webapi/web_page.h"

#include <gtest/gtest.h>

namespace vorlisk {
namespace {

// Checks by a table which pairs of IP and port text yield a web page address and which yield
// nothing.
TEST(WebPageAddress, OnlyDottedAddressesAndNumericPorts) {
    struct Case {
        const wchar_t* ip;
        const wchar_t* port;
        std::optional<std::string> address;
    };
    // The ports 0 and 65536 lie just outside the range on either side. "080" has the value 80 and
    // keeps its zero. The last row ends in a digit from outside ASCII, which must not pass for a
    // 5.
    const Case cases[] = {
        {L"192.168.1.10", L"8080", "http://192.168.1.10:8080"},
        {L"10.0.0.5", L"80", "http://10.0.0.5:80"},
        {L"10.0.0.5", L"080", "http://10.0.0.5:080"},  // as the row shows it
        {L"10.0.0.5", L"", std::nullopt},
        {L"10.0.0.5", L"0", std::nullopt},
        {L"10.0.0.5", L"65536", std::nullopt},
        {L"10.0.0.5", L"80/evil", std::nullopt},
        {L"10.0.0.5", L" 80", std::nullopt},
        {L"evil.example@10.0.0.5", L"80", std::nullopt},
        {L"10.0.0.5/x", L"80", std::nullopt},
        {L"file:///etc/passwd#", L"80", std::nullopt},
        {L"10.0.0.\u0665", L"80", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WebPageAddress(c.ip, c.port), c.address) << c.ip << L" " << c.port;
}

}  // namespace
}  // namespace vorlisk
