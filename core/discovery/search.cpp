#include "core/discovery/search.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <thread>

namespace vorlisk {

void SendRequest(int socket, const RequestRecord& request, uint32_t address, uint16_t port) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(address);
    ::sendto(socket, request.data(), request.size(), 0, reinterpret_cast<sockaddr*>(&to),
             sizeof to);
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
