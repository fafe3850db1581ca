// SPDX-License-Identifier: MIT
#include "core/discovery/ip_change.h"

#include <thread>

namespace vorlisk {
namespace {

uint32_t WithLastOctetOne(uint32_t address) {
    return (address & 0xFFFFFF00u) | 1u;
}

}  // namespace

bool IsSameSegment(uint32_t a, uint32_t b) {
    return (a >> 8) == (b >> 8);
}

AddressRule BrokenAddressRule(uint32_t new_ip, uint32_t mask) {
    const uint32_t first_octet = new_ip >> 24;
    const uint32_t last_octet = new_ip & 0xFF;
    if (last_octet == 0 || last_octet == 255)
        return AddressRule::kLastOctet;
    if (first_octet == 0)
        return AddressRule::kFirstOctetZero;
    if (first_octet == 127)
        return AddressRule::kLoopback;
    if (first_octet >= 224)
        return AddressRule::kMulticastOrReserved;
    if (mask == 0)
        return AddressRule::kMaskEmpty;
    // Ones then zeros exactly when the host part is a run of low ones: adding one clears it.
    const uint32_t host_part = ~mask;
    if ((host_part & (host_part + 1)) != 0)
        return AddressRule::kMaskNotContiguous;
    return AddressRule::kNone;
}

const char* DescribeAddressRule(AddressRule rule) {
    switch (rule) {
        case AddressRule::kNone:
            return "the settings keep every rule";
        case AddressRule::kLastOctet:
            return "the new address may not end in .0 or .255";
        case AddressRule::kFirstOctetZero:
            return "the new address may not start with 0";
        case AddressRule::kLoopback:
            return "the new address may not start with 127 (loopback)";
        case AddressRule::kMulticastOrReserved:
            return "the new address may not start with 224 or above (multicast, reserved)";
        case AddressRule::kMaskEmpty:
            return "the subnet mask may not be 0.0.0.0";
        case AddressRule::kMaskNotContiguous:
            return "the subnet mask must be ones followed by zeros (such as 255.255.255.0)";
    }
    return "unknown rule";
}

ModifyVerdict CheckAndCompleteModify(ModifySettings& settings, bool segment_warning_accepted) {
    const AddressRule broken = BrokenAddressRule(settings.new_ip, settings.mask);
    if (broken != AddressRule::kNone)
        return {ModifyCheck::kInvalidAddress, broken};
    if (settings.gateway == 0)
        settings.gateway = WithLastOctetOne(settings.new_ip);
    else if (!IsSameSegment(settings.gateway, settings.new_ip) && !segment_warning_accepted)
        return {ModifyCheck::kSegmentWarning};
    if (settings.dns == 0)
        settings.dns = WithLastOctetOne(settings.new_ip);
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
            if (!unlocked([] { std::this_thread::sleep_for(kInterfacePause); }))
                return;
            SendRequest(entry.socket.Get(), request, targets.broadcast, targets.port);
        }
    });
    return interfaces;
}

}  // namespace vorlisk
