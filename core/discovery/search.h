// SPDX-License-Identifier: MIT
#pragma once
// The search broadcast: both request variants from every interface socket.
#include <chrono>
#include <cstdint>
#include <functional>

#include "core/discovery/discovery_record.h"
#include "core/discovery/interface_socket_set.h"

namespace vorlisk {

// Where discovery requests go; tests point them at loopback.
struct DiscoveryTargets {
    uint32_t multicast = kMulticastGroup;
    uint32_t broadcast = kLimitedBroadcast;
    uint16_t port = kDiscoveryPort;
};

constexpr std::chrono::milliseconds kInterfacePause{50};

// Waits `pause` between two sockets; false ends the requests early.
using InterfacePause = std::function<bool(std::chrono::milliseconds pause)>;

// Opens the missing sockets, then sends the search requests (SendSearchRequests).
void SearchDevices(InterfaceSocketSet& sockets, const DiscoveryTargets& targets = {},
                   const InterfacePause& pause = {});

// Per live socket: A to multicast, A to broadcast, B to multicast, B to broadcast, with a pause
// between two sockets (none after the last: it would change no datagram). Without `pause` the
// thread sleeps. The lock is not held while pausing, so the receiver reads meanwhile; another
// thread may open sockets meanwhile too.
void SendSearchRequests(InterfaceSocketSet& sockets, const DiscoveryTargets& targets,
                        const InterfacePause& pause = {});

// Sends one request to one target; the result is not looked at by the callers.
void SendRequest(SocketHandle socket, const RequestRecord& request, uint32_t address,
                 uint16_t port);

}  // namespace vorlisk
