// SPDX-License-Identifier: MIT
#pragma once
// One search as the commands run it: requests from every interface, replies listed while they
// go out and until the wait (or the quiet time) is over.
#include <chrono>
#include <optional>
#include <string>

#include "core/discovery/device_table.h"
#include "core/discovery/interface_socket_set.h"

namespace vorlisk::cli {

struct SearchRequest {
    std::chrono::milliseconds wait{2000};
    // End this long after the last new device (see CollectingEnd); nullopt: the whole wait.
    std::optional<std::chrono::milliseconds> until_idle;
    std::string encoding;  // of device texts
    int receive_buffer = InterfaceSocketSet::kPreferredReceiveBuffer;
};

struct SearchOutcome {
    DeviceTable table;
    bool searched = false;    // some interface could send
    size_t lost_replies = 0;  // dropped by the full queue or left in it
    double search_start = 0;  // seconds since the epoch
    double last_listed = 0;   // seconds since the epoch, 0 when nothing was listed
};

SearchOutcome RunDeviceSearch(const SearchRequest& request);

}  // namespace vorlisk::cli
