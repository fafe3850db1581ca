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
    std::unique_lock lock(sockets.Mutex());
    // Only this thread removes entries, so the iterators stay valid while the lock is released.
    auto& entries = sockets.EntriesLocked();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (!it->Live())
            continue;
        lock.unlock();
        sockets.AnnounceRequests();
        lock.lock();
        if (!it->Live())
            continue;
        for (Magic magic : {Magic::kA, Magic::kB}) {
            const RequestRecord request = BuildSearchRequest(magic, it->local_address);
            SendRequest(it->socket.Get(), request, targets.multicast, targets.port);
            SendRequest(it->socket.Get(), request, targets.broadcast, targets.port);
        }
        // Replies pour in during the pause; the receiver must be able to read them.
        lock.unlock();
        std::this_thread::sleep_for(kInterfacePause);
        lock.lock();
    }
}

}  // namespace vorlisk
