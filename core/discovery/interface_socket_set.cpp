#include "core/discovery/interface_socket_set.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <optional>

#include "core/platform/local_addresses.h"

namespace vorlisk {
namespace {

UniqueFd OpenUdpSocket(uint32_t address, uint16_t port, int receive_buffer) {
    UniqueFd socket(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (!socket.Valid())
        return {};
    int one = 1;
    if (::setsockopt(socket.Get(), SOL_SOCKET, SO_BROADCAST, &one, sizeof one) != 0 ||
        ::setsockopt(socket.Get(), SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) != 0)
        return {};
    // The system doubles the size asked for; a refusal leaves the default, which still works.
    const int asked = receive_buffer / 2;
    if (asked > 0)
        ::setsockopt(socket.Get(), SOL_SOCKET, SO_RCVBUF, &asked, sizeof asked);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    local.sin_addr.s_addr = htonl(address);
    if (::bind(socket.Get(), reinterpret_cast<sockaddr*>(&local), sizeof local) != 0)
        return {};
    return socket;
}

std::optional<sockaddr_in> BoundAddress(int socket) {
    sockaddr_in local{};
    socklen_t length = sizeof local;
    if (::getsockname(socket, reinterpret_cast<sockaddr*>(&local), &length) != 0)
        return {};
    return local;
}

}  // namespace

InterfaceSocketSet::InterfaceSocketSet(AddressSource addresses, int receive_buffer)
    : addresses_(std::move(addresses)), receive_buffer_(receive_buffer) {}

InterfaceSocketSet::InterfaceSocketSet() : InterfaceSocketSet(&LocalIpv4Addresses) {}

void InterfaceSocketSet::SetChangeListener(std::function<void()> listener) {
    std::lock_guard lock(mutex_);
    change_listener_ = std::move(listener);
}

void InterfaceSocketSet::AnnounceRequests() {
    std::function<void()> listener;
    {
        std::lock_guard lock(mutex_);
        listener = change_listener_;
    }
    if (listener)
        listener();
}

void InterfaceSocketSet::OpenInterfaceSockets() {
    bool added = false;
    std::function<void()> listener;
    {
        std::lock_guard lock(mutex_);
        for (uint32_t address : addresses_()) {
            if (IsAddressCovered(address))
                continue;
            added |= OpenEntry(address);
        }
        listener = change_listener_;
    }
    if (added && listener)
        listener();
}

bool InterfaceSocketSet::OpenEntry(uint32_t address) {
    UniqueFd socket = OpenUdpSocket(address, 0, receive_buffer_);
    if (!socket.Valid())
        return false;
    auto bound = BoundAddress(socket.Get());
    if (!bound)
        return false;
    InterfaceSocketEntry entry;
    // Without the wildcard companion only unicast replies would arrive; the entry still works.
    entry.broadcast_receiver = OpenUdpSocket(INADDR_ANY, ntohs(bound->sin_port), receive_buffer_);
    entry.socket = std::move(socket);
    entry.local_address = address;
    entries_.push_back(std::move(entry));
    return true;
}

bool InterfaceSocketSet::IsAddressCovered(uint32_t address) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (!it->Live()) {
            it = entries_.erase(it);
            continue;
        }
        auto bound = BoundAddress(it->socket.Get());
        if (bound && ntohl(bound->sin_addr.s_addr) == address)
            return true;
        ++it;
    }
    return false;
}

void InterfaceSocketSet::CloseInterfaceSockets() {
    std::lock_guard lock(mutex_);
    for (auto& entry : entries_) {
        entry.socket.Reset();
        entry.broadcast_receiver.Reset();
    }
}

}  // namespace vorlisk
