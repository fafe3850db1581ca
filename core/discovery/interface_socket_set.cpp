// SPDX-License-Identifier: MIT
#include "core/discovery/interface_socket_set.h"

#include <algorithm>

#include "core/platform/local_addresses.h"
#include "core/platform/socket_options.h"

namespace vorlisk {
namespace {

// Non-blocking: the receiver reads each socket until it would block.
Socket OpenInterfaceSocket(uint32_t address, uint16_t port, int receive_buffer) {
    Socket socket = OpenUdpSocket();
    // Address reuse has to be set before the bind, since the wildcard companion later binds the
    // same port as the interface's own socket.
    if (!socket.Valid() || !SetBroadcast(socket.Get(), true) ||
        !SetReuseAddress(socket.Get(), true) || !SetNonBlocking(socket.Get(), true))
        return {};
    // 0 keeps the system's default; so does a refusal, which still works.
    if (receive_buffer > 0)
        SetReceiveBuffer(socket.Get(), receive_buffer);
    if (!Bind(socket.Get(), {address, port}))
        return {};
    return socket;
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
        // The listener is copied under the lock and called after it is released; the mutex is not
        // recursive, so a listener that walks the set would otherwise deadlock.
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
        // The address source runs with the lock held, so it must not call back into the set.
        for (uint32_t address : addresses_()) {
            if (IsAddressCovered(address))
                continue;
            // The |= evaluates OpenEntry for each uncovered address; a short-circuiting || would
            // stop opening sockets after the first success.
            added |= OpenEntry(address);
        }
        listener = change_listener_;
    }
    if (added && listener)
        listener();
}

bool InterfaceSocketSet::OpenEntry(uint32_t address) {
    // Port 0 lets the system pick a free port, which is read back below because the companion must
    // bind to that same number.
    Socket socket = OpenInterfaceSocket(address, 0, receive_buffer_);
    if (!socket.Valid())
        return false;
    auto bound = LocalEndpoint(socket.Get());
    if (!bound)
        return false;
    InterfaceSocketEntry entry;
    // Without the wildcard companion only unicast replies would arrive; the entry still works.
    entry.receive_buffer = ReceiveBufferSize(socket.Get());
    if (!BoundSocketsReceiveBroadcasts()) {
        entry.broadcast_receiver = OpenInterfaceSocket(0, bound->port, receive_buffer_);
        if (entry.broadcast_receiver.Valid())
            entry.receive_buffer =
                std::min(entry.receive_buffer, ReceiveBufferSize(entry.broadcast_receiver.Get()));
    }
    entry.socket = std::move(socket);
    entry.local_address = address;
    // The entry joins the list only once complete, so a failure above leaves no trace and the
    // address is tried again on the next open.
    entries_.push_back(std::move(entry));
    return true;
}

// Besides searching, this removes the dead entries it meets before a match; those behind the match
// stay until a later walk. The caller must hold the lock.
bool InterfaceSocketSet::IsAddressCovered(uint32_t address) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (!it->Live()) {
            it = entries_.erase(it);
            continue;
        }
        auto bound = LocalEndpoint(it->socket.Get());
        if (bound && bound->address == address)
            return true;
        ++it;
    }
    return false;
}

void InterfaceSocketSet::CloseInterfaceSockets() {
    std::lock_guard lock(mutex_);
    for (auto& entry : entries_) {
        // The entries stay in the list because a ForEachLiveReleasing walk may be paused on one
        // with the lock released; it finds the socket invalid when it resumes.
        entry.socket.Reset();
        entry.broadcast_receiver.Reset();
    }
}

}  // namespace vorlisk
