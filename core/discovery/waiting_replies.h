// SPDX-License-Identifier: MIT
#pragma once
// What a search leaves unread: the device replies still waiting in the interface sockets once
// the receiver has stopped, counted as they are read and dropped.
#include <chrono>
#include <cstddef>

#include "core/discovery/interface_socket_set.h"

namespace vorlisk {

struct WaitingReplies {
    size_t count = 0;
    bool all_counted = true;  // false when `until` came first: `count` is a lower bound
};

// Reads every live socket empty, or until `until`. Only once the receiver has stopped.
WaitingReplies DiscardWaitingReplies(InterfaceSocketSet& sockets,
                                     std::chrono::steady_clock::time_point until);

}  // namespace vorlisk
