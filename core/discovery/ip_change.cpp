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

ModifyCheck CheckAndCompleteModify(ModifySettings& settings, bool segment_warning_accepted) {
    const uint32_t last_octet = settings.new_ip & 0xFF;
    if (last_octet == 0 || last_octet == 255)
        return ModifyCheck::kInvalidAddress;
    if (settings.gateway == 0)
        settings.gateway = WithLastOctetOne(settings.new_ip);
    else if (!IsSameSegment(settings.gateway, settings.new_ip) && !segment_warning_accepted)
        return ModifyCheck::kSegmentWarning;
    if (settings.dns == 0)
        settings.dns = WithLastOctetOne(settings.new_ip);
    return ModifyCheck::kReady;
}

void SendModifyRequests(InterfaceSocketSet& sockets, const ModifySettings& settings,
                        const DiscoveryTargets& targets) {
    sockets.OpenInterfaceSockets();
    sockets.ForEachLiveReleasing([&](InterfaceSocketEntry& entry, auto&& unlocked) {
        for (Magic magic : {Magic::kA, Magic::kB}) {
            const RequestRecord request = BuildModifyRequest(magic, settings);
            SendRequest(entry.socket.Get(), request, targets.multicast, targets.port);
            if (!unlocked([] { std::this_thread::sleep_for(kInterfacePause); }))
                return;
            SendRequest(entry.socket.Get(), request, targets.broadcast, targets.port);
        }
    });
}

}  // namespace vorlisk
