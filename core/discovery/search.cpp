// SPDX-License-Identifier: MIT
#include "core/discovery/search.h"

#include <thread>
#include <vector>

#include "core/platform/socket_io.h"

namespace vorlisk {
namespace {

// Sends one round of search requests, socket by socket. The round lists the live addresses first,
// then for each one announces the requests and looks its entry up again to send both variants to
// both targets. Between sockets it asks the pause callback, whose false ends the round; this
// sleeping default returns true, so a round without a callback runs to its end.
bool SleepingPause(std::chrono::milliseconds pause) {
    std::this_thread::sleep_for(pause);
    return true;
}

void SendFromEntry(const InterfaceSocketEntry& entry, const DiscoveryTargets& targets) {
    for (Magic magic : {Magic::kA, Magic::kB}) {
        const RequestRecord request = BuildSearchRequest(magic, entry.local_address);
        SendRequest(entry.socket.Get(), request, targets.multicast, targets.port);
        SendRequest(entry.socket.Get(), request, targets.broadcast, targets.port);
    }
}

}  // namespace

void SendRequest(SocketHandle socket, const RequestRecord& request, uint32_t address,
                 uint16_t port) {
    SendDatagram(socket, request.data(), request.size(), {address, port});
}

void SearchDevices(InterfaceSocketSet& sockets, const DiscoveryTargets& targets,
                   const InterfacePause& pause) {
    sockets.OpenInterfaceSockets();
    SendSearchRequests(sockets, targets, pause);
}

void SendSearchRequests(InterfaceSocketSet& sockets, const DiscoveryTargets& targets,
                        const InterfacePause& pause) {
    // Entries are found again by address after each pause: the list may change meanwhile.
    std::vector<uint32_t> addresses;
    // A socket opened after this listing waits for the next round.
    sockets.ForEachLive(
        [&](InterfaceSocketEntry& entry) { addresses.push_back(entry.local_address); });
    for (size_t i = 0; i < addresses.size(); ++i) {
        // The first socket sends at once, so three sockets make two pauses.
        if (i > 0 && !(pause ? pause(kInterfacePause) : SleepingPause(kInterfacePause)))
            return;
        // Replies pour in at once; the receiver must be awake for them.
        sockets.AnnounceRequests();
        // An address whose entry is gone by now matches nothing, and the round goes on.
        sockets.ForEachLive([&](InterfaceSocketEntry& entry) {
            if (entry.local_address == addresses[i])
                SendFromEntry(entry, targets);
        });
    }
}

}  // namespace vorlisk
