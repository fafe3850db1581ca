// SPDX-License-Identifier: MIT
#include "ui/auto_refresh.h"

#include <string>
#include <vector>

#include "core/common/trace.h"
#include "core/discovery/dotted_address.h"
#include "core/platform/text_codec.h"

namespace vorlisk::ui {

AutoRefresh::AutoRefresh(SearchSession& session, DeviceRows& rows, List& list)
    : session_(session), rows_(rows), list_(list) {
    session_.WhenKeptRowsListed([this] { SettleChanges(); });
}

void AutoRefresh::Search(Clock::time_point now) {
    list_.EmptyList();
    session_.BeginSearch();
    followed_.Clear();
    searches_for_changes_ = 0;
    schedule_.SearchStarted(now);
    list_.ShowStatus(session_.ListStatus());
    list_.SendSearchRequests([this] {
        schedule_.SearchEnded();
        // What has answered so far; later replies update the line as they come.
        list_.ShowStatus(session_.ListStatus());
    });
}

void AutoRefresh::Tick(Clock::time_point now) {
    const bool waiting = Waiting();
    if (!schedule_.Due(now, list_.CommandRunning(), waiting))
        return;
    if (waiting)
        --searches_for_changes_;
    if (followed_.Following()) {
        if (Follow()) {
            session_.SetNotAnswering(followed_.NotAnswering());
            session_.TellStatus();
        }
    } else {
        StartFollowing();
    }
    SearchKeepingRows(now);
}

void AutoRefresh::FollowChanges(std::span<const AddressChange> changes, Clock::time_point now) {
    std::vector<size_t> marked;
    const auto arrivals = rows_.Arrivals();
    for (size_t arrival = 0; arrival < arrivals.size(); ++arrival) {
        const DeviceRow& row = arrivals[arrival]->row;
        // Old IP came from the row's text the same way.
        const uint32_t address = ParseDottedAddress(std::wstring_view(row.texts[kColumnIp]));
        for (const AddressChange& change : changes)
            if (change.old_ip == address) {
                rows_.SetChangingTo(row.texts[kColumnMac],
                                    FromUtf8(FormatDottedAddress(change.new_ip)));
                marked.push_back(arrival);
            }
    }
    if (marked.empty())
        return;
    Trace("list waits for " + std::to_string(marked.size()) + " rows at their new addresses");
    searches_for_changes_ = kSearchesForChanges;
    list_.RedrawFollowed(marked);
    if (!followed_.Following())
        StartFollowing();
    SearchKeepingRows(now);
}

void AutoRefresh::StartFollowing() {
    // The rows point into the table the next search empties: copies take their place.
    rows_.Repoint(followed_.Adopt(rows_.Arrivals(), session_.Table()));
}

void AutoRefresh::SearchKeepingRows(Clock::time_point now) {
    Trace("window refreshes " + std::to_string(rows_.ListedCount()) + " rows");
    session_.BeginSearch(/*keep_rows=*/true);
    schedule_.SearchStarted(now);
    list_.SendSearchRequests([this] { schedule_.SearchEnded(); });
}

bool AutoRefresh::Follow() {
    const bool changed = Show(followed_.Apply(session_.Table()));
    SettleChanges();
    return changed;
}

void AutoRefresh::SettleChanges() {
    if (rows_.Changing().empty() || !followed_.Following())
        return;
    FollowedRows::Changes changes;
    std::vector<std::wstring> settled;
    for (const auto& [mac, new_ip] : rows_.Changing()) {
        const ListedDevice* there = session_.Table().AtIp(new_ip);
        if (there != nullptr && there->row.texts[kColumnMac] == mac) {
            followed_.Moved(*there, changes);
            settled.push_back(mac);
            // Both texts are the tool's own: the MAC as the row writes it, the address as sent.
            Trace("list shows " + ToUtf8(mac) + " at " + ToUtf8(new_ip));
        }
    }
    for (const std::wstring& mac : settled) rows_.EndChange(mac);
    Show(changes);
}

bool AutoRefresh::Show(const FollowedRows::Changes& changes) {
    if (changes.texts_changed)
        list_.ReorderFollowed([this] { rows_.TextsChanged(); });
    if (!changes.arrived.empty())
        list_.AppendFollowed(changes.arrived);
    for (size_t arrival = 0; arrival < rows_.ListedCount(); ++arrival)
        rows_.SetMark(arrival, followed_.Mark(arrival));
    if (!changes.redrawn.empty())
        list_.RedrawFollowed(changes.redrawn);
    return changes.texts_changed || !changes.arrived.empty() || !changes.redrawn.empty();
}

}  // namespace vorlisk::ui
