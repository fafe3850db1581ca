// SPDX-License-Identifier: MIT
#include "core/discovery/address_rules.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/discovery/dotted_address.h"

namespace vorlisk {
namespace {

// Pins down which rule a new address, mask, gateway or DNS server breaks, as a single AddressRule
// value per input. Some inputs break several rules at once, so the tables also fix which rule is
// reported first. The texts are parsed by this helper without a check, so an entry in a table must
// be a well-formed dotted address.
uint32_t A(const char* text) {
    return *ParseStrictDottedAddress(text);
}

TEST(BrokenNewAddressRule, Table) {
    const struct {
        const char* address;
        AddressRule broken;
    } cases[] = {
        {"192.168.1.20", AddressRule::kNone},
        {"10.255.255.254", AddressRule::kNone},
        {"1.0.0.1", AddressRule::kNone},
        {"223.255.255.254", AddressRule::kNone},
        {"192.168.1.0", AddressRule::kLastOctet},
        {"192.168.1.255", AddressRule::kLastOctet},
        {"0.0.0.0", AddressRule::kLastOctet},
        {"0.1.2.3", AddressRule::kFirstOctetZero},
        {"127.0.0.1", AddressRule::kLoopback},
        {"224.0.0.1", AddressRule::kMulticastOrReserved},
        {"255.255.255.254", AddressRule::kMulticastOrReserved},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BrokenNewAddressRule(A(c.address)), c.broken) << c.address;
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
        {"192.168.1.20", "255.255.255.0", AddressRule::kNone},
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
        // From /8 to /30.
        {"10.0.0.20", "128.0.0.0", AddressRule::kMaskTooShort},
        {"10.0.0.20", "254.0.0.0", AddressRule::kMaskTooShort},
        {"10.0.0.20", "255.0.0.0", AddressRule::kNone},
        {"10.0.0.21", "255.255.255.252", AddressRule::kNone},
        {"10.0.0.21", "255.255.255.254", AddressRule::kMaskTooLong},
        {"223.255.255.254", "255.255.255.255", AddressRule::kMaskTooLong},
        // The network and broadcast addresses of the new address's own subnet.
        {"192.168.1.64", "255.255.255.192", AddressRule::kNetworkAddress},
        {"192.168.1.127", "255.255.255.192", AddressRule::kBroadcastAddress},
        {"192.168.1.65", "255.255.255.192", AddressRule::kNone},
        {"192.168.1.126", "255.255.255.192", AddressRule::kNone},
        {"10.0.0.20", "255.255.255.252", AddressRule::kNetworkAddress},
        {"10.0.0.23", "255.255.255.252", AddressRule::kBroadcastAddress},
        {"172.16.1.1", "255.255.0.0", AddressRule::kNone},
    };
    // The message prints address and mask, since the same address appears with several masks.
    for (const Case& c : cases)
        EXPECT_EQ(BrokenAddressRule(A(c.new_ip), A(c.mask)), c.broken) << c.new_ip << " " << c.mask;
}

TEST(BrokenGatewayRule, Table) {
    const struct {
        const char* gateway;
        const char* new_ip;
        const char* mask;
        // Decides the report when the gateway equals the new address: kGatewayMissing if true,
        // kGatewayIsNewAddress if false.
        bool completed;
        AddressRule broken;
    } cases[] = {
        {"192.168.1.1", "192.168.1.20", "255.255.255.0", true, AddressRule::kNone},
        {"192.168.1.254", "192.168.1.20", "255.255.255.0", false, AddressRule::kNone},
        {"10.0.0.1", "192.168.1.20", "255.255.255.0", false, AddressRule::kNone},  // asked later
        {"192.168.1.1", "192.168.1.1", "255.255.255.0", true, AddressRule::kGatewayMissing},
        {"192.168.1.20", "192.168.1.20", "255.255.255.0", false, AddressRule::kGatewayIsNewAddress},
        {"224.0.0.1", "192.168.1.20", "255.255.255.0", false, AddressRule::kGatewayMulticast},
        {"239.255.255.254", "192.168.1.20", "255.255.255.0", false, AddressRule::kGatewayMulticast},
        {"255.255.255.255", "192.168.1.20", "255.255.255.0", false, AddressRule::kGatewayBroadcast},
        {"192.168.1.0", "192.168.1.20", "255.255.255.0", false,
         AddressRule::kGatewayNetworkAddress},
        {"192.168.1.255", "192.168.1.20", "255.255.255.0", false,
         AddressRule::kGatewayBroadcastAddress},
        {"10.1.255.255", "10.1.2.3", "255.255.0.0", false, AddressRule::kGatewayBroadcastAddress},
        {"192.168.1.255", "192.168.1.20", "255.255.0.0", false, AddressRule::kNone},
        {"192.168.1.16", "192.168.1.20", "255.255.255.248", false,
         AddressRule::kGatewayNetworkAddress},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BrokenGatewayRule(A(c.gateway), A(c.new_ip), A(c.mask), c.completed), c.broken)
            << c.gateway << " for " << c.new_ip << " " << c.mask;
}

TEST(BrokenDnsRule, Table) {
    const struct {
        const char* dns;
        AddressRule broken;
    } cases[] = {
        {"8.8.8.8", AddressRule::kNone},
        {"192.168.1.1", AddressRule::kNone},
        {"1.0.0.0", AddressRule::kNone},
        {"0.0.0.1", AddressRule::kDnsZeroNetwork},
        {"0.255.255.255", AddressRule::kDnsZeroNetwork},
        {"127.0.0.53", AddressRule::kDnsLoopback},
        {"224.0.0.251", AddressRule::kDnsMulticast},
        {"239.0.0.1", AddressRule::kDnsMulticast},
        {"240.0.0.1", AddressRule::kNone},
        {"255.255.255.255", AddressRule::kDnsBroadcast},
    };
    for (const auto& c : cases) EXPECT_EQ(BrokenDnsRule(A(c.dns)), c.broken) << c.dns;
}

TEST(DescribeAddressRule, EveryRuleHasItsOwnText) {
    std::set<std::string> texts;
    // Walks the values from 0 up to kCount, so kCount must stay the last enumerator and the values
    // must have no gaps.
    for (int i = 0; i < static_cast<int>(AddressRule::kCount); ++i) {
        const char* text = DescribeAddressRule(static_cast<AddressRule>(i));
        // insert reports false for a text that is already in the set, so two rules with the same
        // wording fail here.
        EXPECT_TRUE(texts.insert(text).second) << text;
        // A single rule described as "unknown rule" would pass the uniqueness check, so that text
        // is ruled out separately.
        EXPECT_NE(std::string(text), "unknown rule") << i;
    }
}

}  // namespace
}  // namespace vorlisk
