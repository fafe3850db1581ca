// SPDX-License-Identifier: MIT
#pragma once
// The search broadcast: both request variants from every interface socket.
#include <chrono>
#include <cstdint>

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

// Per socket: A to multicast, A to broadcast, B to multicast, B to broadcast, then a pause.
void SearchDevices(InterfaceSocketSet& sockets, const DiscoveryTargets& targets = {});

// Sends one request to one target; the result is not looked at by the callers.
void SendRequest(SocketHandle socket, const RequestRecord& request, uint32_t address,
                 uint16_t port);

}  // namespace vorlisk
