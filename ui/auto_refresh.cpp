// SPDX-License-Identifier: MIT
#include "ui/auto_refresh.h"

namespace vorlisk::ui {

// Repeats the search when the schedule says so and carries the list over from one search to the
// next. Tick first takes in the finished table, then begins the new search and sends its requests;
// the order matters because beginning a search empties the table. The first refresh after the
// operator's own search only copies the rows, and later ones apply the changes.
AutoRefresh::AutoRefresh(SearchSession& session, DeviceRows& rows, List& list)
    : session_(session), rows_(rows), list_(list) {}

void AutoRefresh::SearchStarted(Clock::time_point now) {
    followed_.Clear();
    schedule_.SearchStarted(now);
}

void AutoRefresh::Tick(Clock::time_point now) {
    if (!schedule_.Due(now, list_.CommandRunning()))
        return;
    if (followed_.Following()) {
        if (Follow()) {
            session_.SetNotAnswering(followed_.NotAnswering());
            session_.TellStatus();
        }
    } else {  // the rows point into the table the next search empties: copies take their place
        rows_.Repoint(followed_.Adopt(rows_.Arrivals(), session_.Table()));
    }
    session_.BeginSearch(/*keep_rows=*/true);
    schedule_.SearchStarted(now);
    list_.SendRefreshRequests([this] { schedule_.SearchEnded(); });
}

bool AutoRefresh::Follow() {
    const FollowedRows::Changes changes = followed_.Apply(session_.Table());
    if (changes.texts_changed)
        list_.ReorderFollowed([this] { rows_.TextsChanged(); });
    if (!changes.arrived.empty())
        list_.AppendFollowed(changes.arrived);
    // Runs after the append, so new rows get their marks too, and before the redraw, which shows
    // them.
    for (size_t arrival = 0; arrival < rows_.ListedCount(); ++arrival)
        rows_.SetMark(arrival, followed_.Mark(arrival));
    if (!changes.redrawn.empty())
        list_.RedrawFollowed(changes.redrawn);
    return changes.texts_changed || !changes.arrived.empty() || !changes.redrawn.empty();
}

}  // namespace vorlisk::ui
