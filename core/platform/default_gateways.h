// SPDX-License-Identifier: MIT
#pragma once
// The machine's default gateway on each interface, for settings proposed to a device that is
// to join that interface's network.
#include <cstdint>
#include <vector>

namespace vorlisk {

struct DefaultGateway {
    uint32_t interface_index = 0;  // as LocalIpv4Network::interface_index
    uint32_t gateway = 0;          // host order
};

// At most one per interface: the one the system prefers. Empty when none is set or the system
// cannot say.
std::vector<DefaultGateway> DefaultGateways();

}  // namespace vorlisk
