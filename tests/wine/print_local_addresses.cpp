// SPDX-License-Identifier: MIT
// Prints the local IPv4 networks as the platform layer sees them, one "address/prefix" a line,
// so the Wine tests can check that a program sees only its namespace before it searches; then
// each default gateway as "gateway G on the interface of A", A the interface's first address.
#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/platform/default_gateways.h"
#include "core/platform/local_addresses.h"

namespace {

std::string Dotted(uint32_t a) {
    return std::to_string(a >> 24) + "." + std::to_string(a >> 16 & 0xFF) + "." +
           std::to_string(a >> 8 & 0xFF) + "." + std::to_string(a & 0xFF);
}

}  // namespace

int main() {
    const auto networks = vorlisk::LocalIpv4Networks();
    for (const vorlisk::LocalIpv4Network& network : networks)
        std::printf("%s/%d\n", Dotted(network.address).c_str(), std::popcount(network.netmask));
    for (const vorlisk::DefaultGateway& gateway : vorlisk::DefaultGateways())
        for (const vorlisk::LocalIpv4Network& network : networks)
            if (network.interface_index == gateway.interface_index) {
                std::printf("gateway %s on the interface of %s\n", Dotted(gateway.gateway).c_str(),
                            Dotted(network.address).c_str());
                break;
            }
    return 0;
}
