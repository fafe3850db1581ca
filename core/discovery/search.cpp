// SPDX-License-Identifier: MIT
#include "core/discovery/search.h"

#include <thread>

#include "core/platform/socket_io.h"

namespace vorlisk {

void SendRequest(SocketHandle socket, const RequestRecord& request, uint32_t address,
                 uint16_t port) {
    SendDatagram(socket, request.data(), request.size(), {address, port});
}

void SearchDevices(InterfaceSocketSet& sockets, const DiscoveryTargets& targets) {
    sockets.OpenInterfaceSockets();
    sockets.ForEachLiveReleasing([&](InterfaceSocketEntry& entry, auto&& unlocked) {
        if (!unlocked([&] { sockets.AnnounceRequests(); }))
            return;
        for (Magic magic : {Magic::kA, Magic::kB}) {
            const RequestRecord request = BuildSearchRequest(magic, entry.local_address);
            SendRequest(entry.socket.Get(), request, targets.multicast, targets.port);
            SendRequest(entry.socket.Get(), request, targets.broadcast, targets.port);
        }
        // Replies pour in during the pause; the receiver must be able to read them.
        unlocked([] { std::this_thread::sleep_for(kInterfacePause); });
    });
}

}  // namespace vorlisk
