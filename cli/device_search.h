// SPDX-License-Identifier: MIT
#pragma once
// One search as vorlisk-cli's commands run it: requests from every interface, the answers
// listed until the wait's deadline or, with an idle time, until the network has gone quiet.
#include <atomic>
#include <chrono>
#include <optional>
#include <string>

#include "core/discovery/device_table.h"
#include "core/discovery/interface_socket_set.h"

namespace vorlisk::cli {

struct SearchSettings {
    std::chrono::milliseconds wait{2000};  // --wait-ms
    // --until-idle: end this long after the later of the last new device and the end of
    // sending, never after the wait; with no device at all the search takes the whole wait.
    std::optional<std::chrono::milliseconds> until_idle;
    int receive_buffer = InterfaceSocketSet::kPreferredReceiveBuffer;  // --receive-buffer
    std::string encoding;                                              // --device-encoding
};

struct SearchResult {
    DeviceTable table;
    bool searched = false;    // some interface had a socket to send from
    size_t lost_replies = 0;  // dropped by a full queue or still unread at the end
    // Seconds since the epoch: when sending began, when the last new row was listed (0: none).
    double started = 0;
    double last_listed = 0;
};

// Searches from every local IPv4 address and lists the answers until the search ends; ends
// early once `interrupted` (when given) is not 0, looked at least every 100 ms.
SearchResult SearchNetwork(const SearchSettings& settings,
                           const std::atomic<int>* interrupted = nullptr);

}  // namespace vorlisk::cli
