// SPDX-License-Identifier: MIT
#pragma once
// The machine's subnets and default gateway per interface, taken once, to tell whether a device
// is on the network of the interface its reply came through and to propose settings that put
// it there.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/discovery/device_table.h"
#include "core/platform/default_gateways.h"
#include "core/platform/local_addresses.h"

namespace vorlisk {

class InterfaceNetworks {
  public:
    InterfaceNetworks() = default;
    InterfaceNetworks(std::vector<LocalIpv4Network> networks, std::vector<DefaultGateway> gateways)
        : networks_(std::move(networks)), gateways_(std::move(gateways)) {}
    // What the system says now.
    static InterfaceNetworks Current();

    // The entry of the local address itself; nullopt when no interface holds it.
    std::optional<LocalIpv4Network> NetworkOf(uint32_t interface_address) const;
    // Every address with its mask on the interface that holds `interface_address` (installers
    // often add a second one), that address's own first; empty when no interface holds it.
    std::vector<LocalIpv4Network> SubnetsOf(uint32_t interface_address) const;
    // True when `ip` lies in one of SubnetsOf(interface_address).
    bool IsOnInterfaceSubnet(uint32_t ip, uint32_t interface_address) const;
    // That interface's default gateway; 0 when it has none.
    uint32_t GatewayOf(uint32_t interface_address) const;
    // True when `address` is one of the machine's own.
    bool IsLocalAddress(uint32_t address) const;

  private:
    std::vector<LocalIpv4Network> networks_;
    std::vector<DefaultGateway> gateways_;
};

// A subnet as "10.0.0.0/24", for the window's tooltip and the command line.
std::string SubnetText(const LocalIpv4Network& network);

// Whether a row's IP text is a dotted address on a subnet of the interface its reply came
// through; false for a text that is no dotted address.
bool IsOnInterfaceSubnet(const ListedDevice& device, const InterfaceNetworks& networks);

}  // namespace vorlisk
