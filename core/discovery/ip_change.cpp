// SPDX-License-Identifier: MIT
#include "core/discovery/ip_change.h"

#include <thread>

namespace vorlisk {
namespace {

// Validates and completes an IP settings change, then sends it to devices through the local
// interfaces. A static change goes through CheckAndCompleteModify first, while DhcpModify builds
// its settings directly; SendModifyRequests sends what it is given without checking it. Addresses
// are numbers with the first octet in the highest byte.
uint32_t WithLastOctetOne(uint32_t address) {
    return (address & 0xFFFFFF00u) | 1u;
}

}  // namespace

bool IsSameSegment(uint32_t a, uint32_t b) {
    return (a >> 8) == (b >> 8);
}

ModifyVerdict CheckAndCompleteModify(ModifySettings& settings, bool segment_warning_accepted) {
    const bool gateway_empty = settings.gateway == 0;
    const uint32_t gateway = gateway_empty ? WithLastOctetOne(settings.new_ip) : settings.gateway;
    const uint32_t dns = settings.dns == 0 ? WithLastOctetOne(settings.new_ip) : settings.dns;
    // When several rules are broken, the first in this order is reported: address, gateway, DNS.
    for (const AddressRule broken :
         {BrokenAddressRule(settings.new_ip, settings.mask),
          BrokenGatewayRule(gateway, settings.new_ip, settings.mask, gateway_empty),
          BrokenDnsRule(dns)})
        if (broken != AddressRule::kNone)
            return {ModifyCheck::kInvalidAddress, broken};
    if (!gateway_empty && !IsSameSegment(gateway, settings.new_ip) && !segment_warning_accepted)
        return {ModifyCheck::kSegmentWarning};
    settings.gateway = gateway;
    settings.dns = dns;
    return {ModifyCheck::kReady};
}

ModifySettings DhcpModify(uint32_t old_ip) {
    ModifySettings settings;
    settings.old_ip = old_ip;
    settings.dhcp = true;
    settings.write_static = false;
    return settings;
}

size_t SendModifyRequests(InterfaceSocketSet& sockets, const ModifySettings& settings,
                          const DiscoveryTargets& targets) {
    sockets.OpenInterfaceSockets();
    size_t interfaces = 0;
    sockets.ForEachLiveReleasing([&](InterfaceSocketEntry& entry, auto&& unlocked) {
        ++interfaces;
        for (Magic magic : {Magic::kA, Magic::kB}) {
            const RequestRecord request = BuildModifyRequest(magic, settings);
            SendRequest(entry.socket.Get(), request, targets.multicast, targets.port);
            // The socket may be closed during the pause. The return then ends the sends for this
            // interface only, and the walk goes on to the next.
            if (!unlocked([] { std::this_thread::sleep_for(kInterfacePause); }))
                return;
            SendRequest(entry.socket.Get(), request, targets.broadcast, targets.port);
        }
    });
    return interfaces;
}

}  // namespace vorlisk
