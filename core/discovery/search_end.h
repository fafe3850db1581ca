// SPDX-License-Identifier: MIT
#pragma once
// When a search stops listing replies: at its deadline, or, given an idle time, once the
// network has been quiet that long.
#include <chrono>
#include <optional>

namespace vorlisk {

using SearchClock = std::chrono::steady_clock;

struct SearchMoments {
    SearchClock::time_point deadline;                  // the wait's end
    std::optional<SearchClock::time_point> last_new;   // the last new device listed, if any
    std::optional<SearchClock::time_point> last_sent;  // the last request sent, if any
};

// `idle` after the later of the last new device and the last request, never after the
// deadline; without any device (or without `idle`) the deadline.
SearchClock::time_point SearchEnd(const SearchMoments& moments,
                                  std::optional<std::chrono::milliseconds> idle);

}  // namespace vorlisk
