// SPDX-License-Identifier: MIT
#include "core/platform/local_addresses.h"

#include <gtest/gtest.h>

namespace vorlisk {
namespace {

TEST(IsOnLocalSubnet, Table) {
    const LocalIpv4Network networks[] = {
        {0x0A4F0001, 0xFFFFFF00},  // 10.79.0.1/24
        {0xC0A80105, 0xFFFF0000},  // 192.168.1.5/16
        {0xAC100001, 0xFFFFFFFF},  // 172.16.0.1/32
    };
    struct Case {
        uint32_t address;
        bool local;
    };
    const Case cases[] = {
        {0x0A4F0003, true},   // 10.79.0.3
        {0x0A4F00FE, true},   // 10.79.0.254
        {0x0A4F0101, false},  // 10.79.1.1
        {0xC0A8FE01, true},   // 192.168.254.1
        {0xC0A90101, false},  // 192.169.1.1
        {0xAC100001, true},   // the /32 address itself
        {0xAC100002, false},  // its neighbour is not on a /32
        {0x7F000001, false},  // loopback is no local subnet here
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsOnLocalSubnet(c.address, networks), c.local) << std::hex << c.address;
    EXPECT_FALSE(IsOnLocalSubnet(0x0A4F0003, {}));
}

TEST(LocalIpv4Networks, AddressesAreTheNetworksAddresses) {
    std::vector<uint32_t> from_networks;
    for (const LocalIpv4Network& network : LocalIpv4Networks()) {
        from_networks.push_back(network.address);
        EXPECT_TRUE(IsOnLocalSubnet(network.address, std::span(&network, 1)));
    }
    // Vector equality compares order as well as content, so both functions must list the addresses
    // in the same sequence; two empty lists pass too.
    EXPECT_EQ(from_networks, LocalIpv4Addresses());
}

}  // namespace
}  // namespace vorlisk
