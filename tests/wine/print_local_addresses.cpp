// SPDX-License-Identifier: MIT
// Prints the local IPv4 networks as the platform layer sees them, one "address/prefix" a line,
// so the Wine tests can check that a program sees only its namespace before it searches.
#include <bit>
#include <cstdint>
#include <cstdio>

#include "core/platform/local_addresses.h"

int main() {
    for (const vorlisk::LocalIpv4Network& network : vorlisk::LocalIpv4Networks()) {
        const uint32_t a = network.address;
        std::printf("%u.%u.%u.%u/%d\n", a >> 24, a >> 16 & 0xFF, a >> 8 & 0xFF, a & 0xFF,
                    std::popcount(network.netmask));
    }
    return 0;
}
