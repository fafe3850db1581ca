#include "core/discovery/ip_change.h"

#include <gtest/gtest.h>

#include "core/discovery/dotted_address.h"

namespace vorlisk {
namespace {

uint32_t A(const char* text) {
    return *ParseStrictDottedAddress(text);
}

TEST(IsSameSegment, ComparesTheFirstThreeOctets) {
    EXPECT_TRUE(IsSameSegment(A("192.168.1.20"), A("192.168.1.1")));
    EXPECT_FALSE(IsSameSegment(A("192.168.1.20"), A("192.168.2.1")));
    EXPECT_FALSE(IsSameSegment(A("10.0.0.20"), A("192.168.1.1")));
}

TEST(CheckAndCompleteModify, Table) {
    struct Case {
        const char* what;
        const char* new_ip;
        const char* gateway;
        const char* dns;
        ModifyCheck check;
        const char* gateway_after;
        const char* dns_after;
    };
    const Case cases[] = {
        {"last octet 0", "192.168.1.0", "0.0.0.0", "0.0.0.0", ModifyCheck::kInvalidAddress,
         "0.0.0.0", "0.0.0.0"},
        {"last octet 255", "192.168.1.255", "0.0.0.0", "0.0.0.0", ModifyCheck::kInvalidAddress,
         "0.0.0.0", "0.0.0.0"},
        {"empty gateway and dns completed", "192.168.1.20", "0.0.0.0", "0.0.0.0",
         ModifyCheck::kReady, "192.168.1.1", "192.168.1.1"},
        {"dns kept", "192.168.1.20", "192.168.1.254", "8.8.8.8", ModifyCheck::kReady,
         "192.168.1.254", "8.8.8.8"},
        {"gateway elsewhere warns, nothing changed", "10.0.0.20", "192.168.1.1", "0.0.0.0",
         ModifyCheck::kSegmentWarning, "192.168.1.1", "0.0.0.0"},
        {"the mask takes no part", "192.168.1.20", "192.168.2.1", "0.0.0.0",
         ModifyCheck::kSegmentWarning, "192.168.2.1", "0.0.0.0"},
    };
    for (const Case& c : cases) {
        ModifySettings s;
        s.new_ip = A(c.new_ip);
        s.mask = A("255.255.0.0");
        s.gateway = A(c.gateway);
        s.dns = A(c.dns);
        EXPECT_EQ(CheckAndCompleteModify(s), c.check) << c.what;
        EXPECT_EQ(FormatDottedAddress(s.gateway), c.gateway_after) << c.what;
        EXPECT_EQ(FormatDottedAddress(s.dns), c.dns_after) << c.what;
    }
}

TEST(CheckAndCompleteModify, AcceptedWarningCompletesDnsAndKeepsGateway) {
    ModifySettings s;
    s.new_ip = A("10.0.0.20");
    s.gateway = A("192.168.1.1");
    EXPECT_EQ(CheckAndCompleteModify(s, true), ModifyCheck::kReady);
    EXPECT_EQ(FormatDottedAddress(s.gateway), "192.168.1.1");
    EXPECT_EQ(FormatDottedAddress(s.dns), "10.0.0.1");
}

TEST(CheckAndCompleteModify, InvalidAddressWinsOverAnAcceptedWarning) {
    ModifySettings s;
    s.new_ip = A("10.0.0.255");
    s.gateway = A("192.168.1.1");
    EXPECT_EQ(CheckAndCompleteModify(s, true), ModifyCheck::kInvalidAddress);
}

}  // namespace
}  // namespace vorlisk
