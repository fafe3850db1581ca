// SPDX-License-Identifier: MIT
#pragma once
// One broadcast-enabled UDP socket per local IPv4 address, shared by the search, the IP change
// and the reply receiver under one lock.
#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <vector>

#include "core/platform/socket.h"

namespace vorlisk {

struct InterfaceSocketEntry {
    Socket socket;  // invalid: the failure mark, the entry is skipped until removed
    uint32_t local_address = 0;
    // A device may broadcast its reply to our port; only a wildcard-bound socket on the same
    // port receives that on Linux. Invalid where the bound socket receives it (Windows).
    Socket broadcast_receiver;
    // The smaller receive buffer of the two, in bytes as the system reports it (0: unknown).
    int receive_buffer = 0;

    bool Live() const { return socket.Valid(); }
};

class InterfaceSocketSet {
  public:
    using AddressSource = std::function<std::vector<uint32_t>()>;

    // A search of a thousand devices brings thousands of replies within milliseconds; ask for
    // room for them (the system grants at most its own limit).
    static constexpr int kPreferredReceiveBuffer = 4 << 20;

    // `addresses` enumerates the local addresses to cover; tests pass loopback ones.
    // `receive_buffer` is the wanted size of each socket's receive buffer in bytes, as the
    // system reports it; 0 keeps the system default.
    explicit InterfaceSocketSet(AddressSource addresses,
                                int receive_buffer = kPreferredReceiveBuffer);
    InterfaceSocketSet();

    // Opens a socket for every local address that has no live one yet.
    void OpenInterfaceSockets();
    // Closes every socket; entries keep the failure mark.
    void CloseInterfaceSockets();

    // Walks the entries under the lock; `visit` must not call back into the set.
    template <typename Visit>
    void ForEachLive(Visit&& visit) {
        std::lock_guard lock(mutex_);
        for (auto& entry : entries_)
            if (entry.Live())
                visit(entry);
    }

    // How many entries have a live socket now.
    size_t LiveCount() {
        size_t count = 0;
        ForEachLive([&](InterfaceSocketEntry&) { ++count; });
        return count;
    }

    // Walks the live entries for a send loop that pauses: `visit(entry, unlocked)` may call
    // `unlocked(fn)` to run `fn` with the lock released, so the receiver reads meanwhile;
    // `unlocked` returns whether the entry is still live. Only the thread that opens sockets
    // may call this, since only it removes entries.
    template <typename Visit>
    void ForEachLiveReleasing(Visit&& visit) {
        std::unique_lock lock(mutex_);
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (!it->Live())
                continue;
            auto unlocked = [&](auto&& fn) {
                lock.unlock();
                fn();
                lock.lock();
                return it->Live();
            };
            visit(*it, unlocked);
        }
    }

    // Called (outside the lock) after new sockets were added and before requests go out, so
    // a waiter rebuilds its set and is awake when the replies come.
    void SetChangeListener(std::function<void()> listener);
    void AnnounceRequests();

    std::mutex& Mutex() { return mutex_; }
    std::list<InterfaceSocketEntry>& EntriesLocked() { return entries_; }

  private:
    bool IsAddressCovered(uint32_t address);
    bool OpenEntry(uint32_t address);

    AddressSource addresses_;
    int receive_buffer_;
    std::mutex mutex_;
    std::list<InterfaceSocketEntry> entries_;
    std::function<void()> change_listener_;
};

}  // namespace vorlisk
