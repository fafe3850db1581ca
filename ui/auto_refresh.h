// SPDX-License-Identifier: MIT
#pragma once
// "Auto refresh": while on, the window's search repeats on its schedule and the list follows
// the devices from one search to the next (FollowedRows) without losing the operator's place:
// rows stay where they are, the sort holds, and only what changed is drawn again. The same list
// follows a device to the new address an IP change gave it, refresh on or off.
#include <chrono>
#include <functional>
#include <span>

#include "ui/device_rows.h"
#include "ui/followed_rows.h"
#include "ui/refresh_schedule.h"
#include "ui/search_session.h"
#include "ui/window_view.h"

namespace vorlisk::ui {

class AutoRefresh {
  public:
    using Clock = RefreshSchedule::Clock;

    // The window's side.
    class List {
      public:
        virtual ~List() = default;
        // New rows, as a search's arrivals: they take their place under the sort.
        virtual void AppendFollowed(std::span<const ListedDevice* const> devices) = 0;
        // Runs `change`, which may move shown rows; the selection and the current row stay on
        // their devices, and no row becomes the command target.
        virtual void ReorderFollowed(const std::function<void()>& change) = 0;
        // Rows (by arrival) whose cells or marks changed.
        virtual void RedrawFollowed(std::span<const size_t> arrivals) = 0;
        // Empties the rows the window shows, for a new list.
        virtual void EmptyList() = 0;
        virtual void ShowStatus(const std::wstring& text) = 0;
        // Sends a search's requests to the window's targets, with the machine's subnets taken
        // anew for the mark of a row on another network; `sent` once they are out.
        virtual void SendSearchRequests(std::function<void()> sent) = 0;
        // True while a command runs (busy work, a question, a dialog, a menu).
        virtual bool CommandRunning() const = 0;
    };

    // All three outlive this object.
    AutoRefresh(SearchSession& session, DeviceRows& rows, List& list);

    void SetOn(bool on) { schedule_.SetOn(on); }
    bool On() const { return schedule_.On(); }
    // The Search command, the same in both windows: the list and the table start anew, the
    // status line says "Searching…" and the requests go out (SendSearchRequests). Old IP and
    // the fields read for a device keep what they show: a search renews what is listed, not
    // what the operator is working on.
    void Search(Clock::time_point now);
    // True while the last search, the operator's or a refresh, still sends its requests: no
    // refresh comes due until they are out.
    bool Sending() const { return schedule_.Searching(); }
    // The window's timer, every RefreshSchedule::kTick while WantsTicks: a search when one is
    // due.
    void Tick(Clock::time_point now);
    // IP changes are out: their rows are marked "changing to …" and a search that keeps the
    // rows looks for the devices, whether or not the refresh is on; each row shows its device
    // at the new address as soon as it answers there, and the mark goes.
    void FollowChanges(std::span<const AddressChange> changes, Clock::time_point now);
    // A device takes a while to come back at its new address: the list waiting for one
    // searches again on the refresh's schedule, this many times at most, refresh on or off.
    static constexpr int kSearchesForChanges = 10;
    // True while the window's timer has work: the refresh is on, or the list waits for devices.
    bool WantsTicks() const { return On() || Waiting(); }

  private:
    bool Waiting() const { return searches_for_changes_ > 0 && !rows_.Changing().empty(); }
    // Takes the rows over, as copies, the first time the list follows.
    void StartFollowing();
    void SearchKeepingRows(Clock::time_point now);
    // The last search's table, now complete, into the list; false when nothing changed.
    bool Follow();
    // The rows of changes whose devices answer at their new addresses in the search so far.
    void SettleChanges();
    // Shows `changes` in the list; false when there are none.
    bool Show(const FollowedRows::Changes& changes);

    SearchSession& session_;
    DeviceRows& rows_;
    List& list_;
    RefreshSchedule schedule_;
    FollowedRows followed_;
    int searches_for_changes_ = 0;  // searches left for the changes the list waits for
};

}  // namespace vorlisk::ui
