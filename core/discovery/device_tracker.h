// SPDX-License-Identifier: MIT
#pragma once
// Follows devices by MAC from one search to the next: which are new, which changed their
// address, name or ports, and which stopped answering. The devices of an IP conflict take
// turns answering first, and so holding the row: each still answers, so none is new or gone.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/discovery/device_table.h"

namespace vorlisk {

enum class DeviceChange { kNew, kChanged, kGone };

// "new", "changed", "gone".
const char* DeviceChangeName(DeviceChange change);

struct DeviceEvent {
    DeviceChange change = DeviceChange::kNew;
    ListedDevice device;       // as this search listed it; for kGone as last listed
    std::wstring previous_ip;  // kChanged: the IP text of the row before
};

class DeviceTracker {
  public:
    // A device missing from this many searches in a row is gone.
    static constexpr int kSearchesUntilGone = 3;

    // The events of a finished search against the earlier ones: new and changed devices in the
    // table's row order, then the gone ones by MAC. A second row with a MAC already seen in
    // the same search is left out. A followed device among a row's other MACs is seen; a row's
    // device that an earlier search listed among another's other MACs is followed, not new.
    std::vector<DeviceEvent> Update(const DeviceTable& table);
    // Devices followed now (seen in one of the last kSearchesUntilGone searches).
    size_t Size() const { return by_mac_.size(); }

  private:
    struct Followed {
        ListedDevice last;
        uint64_t last_search = 0;  // number of the last search that listed it
    };

    // Marks the followed devices among `device`'s other MACs as seen in this search.
    void SeePartners(const ListedDevice& device);
    // True when a followed device among `device`'s other MACs listed it as its own partner.
    bool KnownAsPartner(const ListedDevice& device) const;

    std::map<std::wstring, Followed> by_mac_;  // by MAC text, which sorts as the MAC does
    uint64_t searches_ = 0;
};

}  // namespace vorlisk
