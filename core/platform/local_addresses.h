// SPDX-License-Identifier: MIT
#pragma once
// The machine's own IPv4 addresses and their subnets, as the interface socket set and the
// address check need them.
#include <cstdint>
#include <span>
#include <vector>

namespace vorlisk {

struct LocalIpv4Network {
    uint32_t address = 0;          // host order
    uint32_t netmask = 0;          // host order
    uint32_t interface_index = 0;  // the system's number of the interface that holds it
};

// Every up, non-loopback IPv4 address with its netmask, in the order the system enumerates them.
std::vector<LocalIpv4Network> LocalIpv4Networks();

// The addresses of LocalIpv4Networks, host order.
std::vector<uint32_t> LocalIpv4Addresses();

// True when `address` lies inside one of `networks`.
bool IsOnLocalSubnet(uint32_t address, std::span<const LocalIpv4Network> networks);

}  // namespace vorlisk
