// SPDX-License-Identifier: MIT
#include "core/platform/local_addresses.h"

namespace vorlisk {

std::vector<uint32_t> LocalIpv4Addresses() {
    std::vector<uint32_t> addresses;
    for (const LocalIpv4Network& network : LocalIpv4Networks())
        addresses.push_back(network.address);
    return addresses;
}

bool IsOnLocalSubnet(uint32_t address, std::span<const LocalIpv4Network> networks) {
    for (const LocalIpv4Network& network : networks)
        if ((address & network.netmask) == (network.address & network.netmask))
            return true;
    return false;
}

}  // namespace vorlisk
