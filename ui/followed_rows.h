// SPDX-License-Identifier: MIT
#pragma once
// The rows of a list that refreshes itself: held here across searches, one per MAC, and kept
// up to date in place from each finished search by the core's DeviceTracker. A new device is
// marked for a few refreshes; one that stopped answering keeps its row, marked, until it
// answers again. A held row's number is its arrival in the window's rows.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/discovery/device_table.h"
#include "core/discovery/device_tracker.h"
#include "ui/device_rows.h"

namespace vorlisk::ui {

class FollowedRows {
  public:
    // Counted in refreshes, not seconds: the list is drawn again at each refresh anyway, so the
    // mark ends without a timer of its own (3 to 6 s at the usual interval).
    static constexpr int kNewForRefreshes = 2;

    struct Changes {
        std::vector<const ListedDevice*> arrived;  // new rows, to append in this order
        bool texts_changed = false;                // held rows' texts changed: sort them anew
        std::vector<size_t> redrawn;               // held rows whose marks or cells changed
    };

    // True from Adopt until Clear.
    bool Following() const { return following_; }
    // Takes over the window's rows (arrival order) as copies, with `table`, the search that
    // listed them, as the first one followed. Returns the copies in the same order.
    std::vector<const ListedDevice*> Adopt(std::span<const ListedDevice* const> rows,
                                           const DeviceTable& table);
    // A finished search against the earlier ones.
    Changes Apply(const DeviceTable& table);
    // `device` answered at the new address of an IP change: its row shows it there now, before
    // the search is over.
    void Moved(const ListedDevice& device, Changes& changes);
    void Clear();

    RowMark Mark(size_t arrival) const;
    size_t NotAnswering() const { return not_answering_; }

  private:
    struct Held {
        ListedDevice device;
        int new_for = 0;  // refreshes the row stays marked new
        bool answering = true;
    };

    // The held row of `device`: by its MAC, or, for one that answers, the row at its address
    // whose device answers there too (an IP conflict), which it then shares.
    std::optional<size_t> HeldRowOf(const ListedDevice& device, bool answering);
    // The held row at `device`'s address that one of its other MACs holds, or that lists it
    // among its own other MACs.
    std::optional<size_t> ConflictRowAt(const ListedDevice& device) const;
    // True when the held row's device is among those that answer at its address in `table`.
    static bool AnswersAtItsAddress(const ListedDevice& held, const DeviceTable& table);
    // The device of the row's IP conflict that took its place in `table`; nullptr for none.
    const ListedDevice* PartnerAt(size_t arrival, const DeviceTable& table) const;
    // Indexes the row's other MACs.
    void NoteOtherMacs(size_t arrival);
    // What `device` (the row's own or another of its IP conflict) says of the row now.
    void Take(size_t arrival, const ListedDevice& device, Changes& changes);
    // The row's device as `device` lists it now.
    void Renew(size_t arrival, const ListedDevice& device, Changes& changes);
    void Append(const ListedDevice& device, int new_for, Changes* changes);

    DeviceTracker tracker_;
    std::deque<Held> held_;  // arrival order; the window's rows point at these devices
    // By MAC text, as other MACs are kept: an IP conflict's devices share a row.
    std::unordered_map<std::wstring, size_t> by_mac_;
    // A row by each of its other MACs; checked on use, as a row's other MACs change.
    std::unordered_map<std::wstring, size_t> by_other_mac_;
    size_t not_answering_ = 0;
    bool following_ = false;
};

}  // namespace vorlisk::ui
