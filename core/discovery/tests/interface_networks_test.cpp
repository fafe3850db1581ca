// SPDX-License-Identifier: MIT
#include "core/discovery/interface_networks.h"

#include <gtest/gtest.h>

#include "core/discovery/tests/listed_rows.h"

namespace vorlisk {
namespace {

using test::Address;

// Interface 2 holds 10.0.0.1/24 and an added 192.168.1.5/24; interface 3 holds 172.16.0.1/16.
InterfaceNetworks TwoInterfaces() {
    // Each network is an address, its mask and an interface number; the second list gives gateways
    // by interface number. The two entries of interface 2 are not neighbours, so grouping must go
    // by number and not by position. Interface 2 has no gateway.
    return InterfaceNetworks({{Address("10.0.0.1"), Address("255.255.255.0"), 2},
                              {Address("172.16.0.1"), Address("255.255.0.0"), 3},
                              {Address("192.168.1.5"), Address("255.255.255.0"), 2}},
                             {{3, Address("172.16.0.254")}});
}

TEST(InterfaceNetworks, SubnetsOfAnInterfaceAreAllItsAddresses) {
    const InterfaceNetworks networks = TwoInterfaces();
    // Asks with the address that was given last, so putting it first takes a real reordering.
    const auto subnets = networks.SubnetsOf(Address("192.168.1.5"));
    ASSERT_EQ(subnets.size(), 2u);
    EXPECT_EQ(subnets[0].address, Address("192.168.1.5"));  // the reply's own address first
    EXPECT_EQ(subnets[1].address, Address("10.0.0.1"));
    EXPECT_EQ(networks.SubnetsOf(Address("172.16.0.1")).size(), 1u);
    // Lies inside a subnet of interface 2 but is not one of its own addresses: the lookup wants an
    // exact match.
    EXPECT_TRUE(networks.SubnetsOf(Address("10.0.0.2")).empty());
}

TEST(InterfaceNetworks, OnInterfaceSubnetTable) {
    const InterfaceNetworks networks = TwoInterfaces();
    struct Case {
        const char* ip;
        const char* interface_address;
        bool on;
    };
    const Case cases[] = {
        {"10.0.0.64", "10.0.0.1", true},
        {"192.168.1.64", "10.0.0.1", true},  // the interface's second address
        {"192.168.2.64", "10.0.0.1", false},
        {"172.16.5.5", "10.0.0.1", false},  // another interface's subnet does not count
        {"172.16.5.5", "172.16.0.1", true},
        {"10.0.0.64", "172.16.0.1", false},
        {"10.0.0.64", "10.9.9.9", false},  // an interface the machine no longer has
    };
    for (const Case& c : cases)
        EXPECT_EQ(networks.IsOnInterfaceSubnet(Address(c.ip), Address(c.interface_address)), c.on)
            << c.ip << " via " << c.interface_address;
}

TEST(InterfaceNetworks, GatewayAndOwnAddresses) {
    const InterfaceNetworks networks = TwoInterfaces();
    EXPECT_EQ(networks.GatewayOf(Address("172.16.0.1")), Address("172.16.0.254"));
    // Zero is the answer both for an interface without a gateway and for an address that no
    // interface holds, so callers cannot tell the two apart from it.
    EXPECT_EQ(networks.GatewayOf(Address("10.0.0.1")), 0u);
    EXPECT_EQ(networks.GatewayOf(Address("10.9.9.9")), 0u);
    // An added address counts as local just like the first one, while its neighbour in the same
    // subnet does not.
    EXPECT_TRUE(networks.IsLocalAddress(Address("192.168.1.5")));
    EXPECT_FALSE(networks.IsLocalAddress(Address("192.168.1.6")));
}

TEST(SubnetText, NetworkAndPrefix) {
    // The host bits are cleared by the mask, .5 to .0, and the prefix is the number of set mask
    // bits. With a full mask nothing is cleared, so .3 stays.
    EXPECT_EQ(SubnetText({Address("192.168.1.5"), Address("255.255.255.0"), 2}), "192.168.1.0/24");
    EXPECT_EQ(SubnetText({Address("10.1.2.3"), Address("255.255.0.0"), 2}), "10.1.0.0/16");
    EXPECT_EQ(SubnetText({Address("10.1.2.3"), Address("255.255.255.255"), 2}), "10.1.2.3/32");
}

TEST(IsOnInterfaceSubnet, ReadsTheRowsIpText) {
    const test::ListedRows rows({{"10.0.0.64", 1, "10.0.0.1"},
                                 {"192.168.1.64", 2, "10.0.0.1"},
                                 {"192.168.7.64", 3, "10.0.0.1"},
                                 {"10.0.0.300", 4, "10.0.0.1"},
                                 {"10.0.0.65", 5, "0.0.0.0"}});
    const InterfaceNetworks networks = TwoInterfaces();
    // One answer for each row above, in the same order.
    const bool expected[] = {true, true, false, false, false};
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(IsOnInterfaceSubnet(rows.Row(i), networks), expected[i]) << i;
}

}  // namespace
}  // namespace vorlisk
