// SPDX-License-Identifier: MIT
#pragma once
// One search from every local IPv4 address with its replies listed until the wait ends, or
// sooner once no new device answered for a while: a blocking search for the CLI's commands and
// for the window's work off its thread. The requests go out again after a while, so a lost
// request or answer is made good.
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "core/discovery/device_table.h"
#include "core/discovery/interface_socket_set.h"
#include "core/discovery/search.h"
#include "core/discovery/search_rounds.h"

namespace vorlisk {

struct SearchSettings {
    std::chrono::milliseconds wait{2000};
    // Ends this long after the later of the last new device and the last request sent (the
    // repeated ones too), never after `wait`; without any device the search takes the whole
    // wait.
    std::optional<std::chrono::milliseconds> until_idle;
    std::string encoding;
    int receive_buffer = InterfaceSocketSet::kPreferredReceiveBuffer;  // 0: the system's
    int rounds = SearchRounds::kDefaultRounds;    // how often the requests go out
    InterfaceSocketSet::AddressSource addresses;  // empty: the machine's own
    DiscoveryTargets targets;                     // tests point them at loopback
};

struct SearchOutcome {
    DeviceTable table;
    // Dropped by the full queue, still queued at the end, or left in the sockets; a lower bound
    // when counting what the sockets held ran out of time.
    size_t lost_replies = 0;
    bool lost_all_counted = true;
    bool searched = false;    // false: no usable interface to search from
    double search_start = 0;  // seconds since the epoch
    double last_listed = 0;   // when the last new row was listed; 0 when none was
    int rounds_sent = 0;
    double repeat_start = 0;  // when the latest repeated round began; 0 when none did
};

// Ends early once `stopped` (when given) says so, asked at least every 100 ms.
SearchOutcome SearchForDevices(const SearchSettings& settings,
                               const std::function<bool()>& stopped = {});

}  // namespace vorlisk
