// SPDX-License-Identifier: MIT
#include "core/discovery/interface_networks.h"

#include <algorithm>
#include <bit>

#include "core/discovery/dotted_address.h"
#include "core/platform/text_codec.h"

namespace vorlisk {

// Answers questions about which subnets, gateway and addresses belong to a network interface, from
// a snapshot of the system's lists. Callers name an interface by one of its local addresses;
// NetworkOf turns that address into an entry, and its interface index then links to sibling
// addresses and the gateway. The snapshot does not follow later changes, so call Current again for
// fresh data.
InterfaceNetworks InterfaceNetworks::Current() {
    return InterfaceNetworks(LocalIpv4Networks(), DefaultGateways());
}

std::optional<LocalIpv4Network> InterfaceNetworks::NetworkOf(uint32_t interface_address) const {
    auto it = std::find_if(networks_.begin(), networks_.end(), [&](const LocalIpv4Network& n) {
        return n.address == interface_address;
    });
    if (it == networks_.end())
        return std::nullopt;
    return *it;
}

std::vector<LocalIpv4Network> InterfaceNetworks::SubnetsOf(uint32_t interface_address) const {
    // The address goes through its entry to the interface index, so a second address on the same
    // adapter counts too.
    const std::optional<LocalIpv4Network> own = NetworkOf(interface_address);
    if (!own)
        return {};
    std::vector<LocalIpv4Network> subnets{*own};
    for (const LocalIpv4Network& network : networks_)
        if (network.interface_index == own->interface_index && network.address != own->address)
            subnets.push_back(network);
    return subnets;
}

bool InterfaceNetworks::IsOnInterfaceSubnet(uint32_t ip, uint32_t interface_address) const {
    const std::optional<LocalIpv4Network> own = NetworkOf(interface_address);
    return own && std::any_of(networks_.begin(), networks_.end(), [&](const LocalIpv4Network& n) {
               return n.interface_index == own->interface_index &&
                      IsOnLocalSubnet(ip, std::span(&n, 1));
           });
}

uint32_t InterfaceNetworks::GatewayOf(uint32_t interface_address) const {
    const std::optional<LocalIpv4Network> own = NetworkOf(interface_address);
    if (!own)
        return 0;
    // The first match wins when an interface lists several gateways.
    for (const DefaultGateway& gateway : gateways_)
        if (gateway.interface_index == own->interface_index)
            return gateway.gateway;
    return 0;
}

bool InterfaceNetworks::IsLocalAddress(uint32_t address) const {
    return NetworkOf(address).has_value();
}

std::string SubnetText(const LocalIpv4Network& network) {
    return FormatDottedAddress(network.address & network.netmask) + "/" +
           std::to_string(std::popcount(network.netmask));
}

bool IsOnInterfaceSubnet(const ListedDevice& device, const InterfaceNetworks& networks) {
    const std::optional<uint32_t> ip =
        ParseStrictDottedAddress(ToUtf8(device.row.texts[kColumnIp]));
    return ip && networks.IsOnInterfaceSubnet(*ip, device.interface_address);
}

}  // namespace vorlisk
