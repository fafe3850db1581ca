// SPDX-License-Identifier: MIT
#include "core/discovery/search_end.h"

#include <algorithm>

namespace vorlisk {

// Picks when a search stops collecting, from its deadline, idle limit and last activity.
SearchClock::time_point SearchEnd(const SearchMoments& moments,
                                  std::optional<std::chrono::milliseconds> idle) {
    if (!idle || !moments.last_new)
        return moments.deadline;
    const SearchClock::time_point quiet_since =
        std::max(*moments.last_new, moments.last_sent.value_or(*moments.last_new));
    // Comparing with the time left avoids overflow from a huge idle limit: quiet since 2800 ms,
    // deadline 3000, idle 500 gives 3000.
    if (quiet_since >= moments.deadline || *idle >= moments.deadline - quiet_since)
        return moments.deadline;
    return quiet_since + *idle;
}

}  // namespace vorlisk
