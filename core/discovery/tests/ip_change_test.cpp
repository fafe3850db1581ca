// SPDX-License-Identifier: MIT
#include "core/discovery/ip_change.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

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
        {"loopback refused before completion", "127.0.0.5", "0.0.0.0", "0.0.0.0",
         ModifyCheck::kInvalidAddress, "0.0.0.0", "0.0.0.0"},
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
        EXPECT_EQ(CheckAndCompleteModify(s).check, c.check) << c.what;
        EXPECT_EQ(FormatDottedAddress(s.gateway), c.gateway_after) << c.what;
        EXPECT_EQ(FormatDottedAddress(s.dns), c.dns_after) << c.what;
    }
}

TEST(CheckAndCompleteModify, AcceptedWarningCompletesDnsAndKeepsGateway) {
    ModifySettings s;
    s.new_ip = A("10.0.0.20");
    s.mask = A("255.255.255.0");
    s.gateway = A("192.168.1.1");
    EXPECT_EQ(CheckAndCompleteModify(s, true).check, ModifyCheck::kReady);
    EXPECT_EQ(FormatDottedAddress(s.gateway), "192.168.1.1");
    EXPECT_EQ(FormatDottedAddress(s.dns), "10.0.0.1");
}

TEST(CheckAndCompleteModify, InvalidAddressWinsOverAnAcceptedWarning) {
    ModifySettings s;
    s.new_ip = A("10.0.0.255");
    s.gateway = A("192.168.1.1");
    const ModifyVerdict verdict = CheckAndCompleteModify(s, true);
    EXPECT_EQ(verdict.check, ModifyCheck::kInvalidAddress);
    EXPECT_EQ(verdict.broken, AddressRule::kLastOctet);
}

TEST(BrokenAddressRule, Table) {
    struct Case {
        const char* new_ip;
        const char* mask;
        AddressRule broken;
    };
    const Case cases[] = {
        {"192.168.1.20", "255.255.255.0", AddressRule::kNone},
        {"1.0.0.1", "255.0.0.0", AddressRule::kNone},
        {"126.255.255.254", "255.255.255.252", AddressRule::kNone},
        {"128.0.0.1", "255.255.0.0", AddressRule::kNone},
        {"223.255.255.254", "255.255.255.255", AddressRule::kNone},
        {"10.0.0.20", "128.0.0.0", AddressRule::kNone},
        {"192.168.1.0", "255.255.255.0", AddressRule::kLastOctet},
        {"192.168.1.255", "255.255.255.0", AddressRule::kLastOctet},
        {"0.1.2.3", "255.255.255.0", AddressRule::kFirstOctetZero},
        {"127.0.0.5", "255.0.0.0", AddressRule::kLoopback},
        {"127.255.255.254", "255.255.255.0", AddressRule::kLoopback},
        {"224.0.0.1", "255.255.255.0", AddressRule::kMulticastOrReserved},
        {"239.1.2.3", "255.255.255.0", AddressRule::kMulticastOrReserved},
        {"240.0.0.1", "255.255.255.0", AddressRule::kMulticastOrReserved},
        {"254.254.254.254", "255.255.255.0", AddressRule::kMulticastOrReserved},
        {"192.168.1.20", "0.0.0.0", AddressRule::kMaskEmpty},
        {"192.168.1.20", "255.0.255.0", AddressRule::kMaskNotContiguous},
        {"192.168.1.20", "0.255.255.255", AddressRule::kMaskNotContiguous},
        {"192.168.1.20", "255.255.255.1", AddressRule::kMaskNotContiguous},
        {"192.168.1.20", "255.255.254.128", AddressRule::kMaskNotContiguous},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BrokenAddressRule(A(c.new_ip), A(c.mask)), c.broken) << c.new_ip << " " << c.mask;
}

TEST(DescribeAddressRule, EveryRefusalHasItsOwnText) {
    const AddressRule refusals[] = {AddressRule::kLastOctet, AddressRule::kFirstOctetZero,
                                    AddressRule::kLoopback,  AddressRule::kMulticastOrReserved,
                                    AddressRule::kMaskEmpty, AddressRule::kMaskNotContiguous};
    std::set<std::string> texts;
    for (AddressRule rule : refusals)
        EXPECT_TRUE(texts.insert(DescribeAddressRule(rule)).second) << DescribeAddressRule(rule);
}

TEST(DhcpModify, CarriesOnlyTheOldAddressAndTheFlag) {
    const ModifySettings settings = DhcpModify(A("192.168.1.10"));
    const RequestRecord request = BuildModifyRequest(Magic::kA, settings);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&request[modify_field::kOldIp])),
              "192.168.1.10");
    EXPECT_EQ(request[modify_field::kDhcp], 1);
    for (size_t offset = modify_field::kNewIp; offset < modify_field::kDhcp; ++offset)
        EXPECT_EQ(request[offset], 0) << offset;
}

}  // namespace
}  // namespace vorlisk
