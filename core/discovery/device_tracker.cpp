// SPDX-License-Identifier: MIT
#include "core/discovery/device_tracker.h"

#include <algorithm>

namespace vorlisk {
namespace {

// Compares a finished search with the devices followed so far and reports the differences. Update
// takes the table's rows first, adding or refreshing entries by MAC text and stamping them with
// the search number, and then drops entries whose stamp is too old. Other MACs at a row refresh
// their stamps as well, which keeps devices sharing an address from being reported as they swap
// places. A change means a different IP, name or port text; other columns are not compared.
bool Changed(const DeviceRow& before, const DeviceRow& now) {
    for (int column : {kColumnIp, kColumnName, kColumnHttpPort, kColumnRtspPort})
        if (before.texts[column] != now.texts[column])
            return true;
    return false;
}

}  // namespace

const char* DeviceChangeName(DeviceChange change) {
    switch (change) {
        case DeviceChange::kNew:
            return "new";
        case DeviceChange::kChanged:
            return "changed";
        case DeviceChange::kGone:
            return "gone";
    }
    return "";
}

std::vector<DeviceEvent> DeviceTracker::Update(const DeviceTable& table) {
    // Every call counts as one search, so call it once per finished search.
    const uint64_t search = ++searches_;
    std::vector<DeviceEvent> events;
    for (const ListedDevice& device : table.Devices()) {
        const std::wstring& mac = device.row.texts[kColumnMac];
        auto [it, added] = by_mac_.try_emplace(mac, Followed{device, search});
        Followed& followed = it->second;
        if (added) {
            if (!KnownAsPartner(device))
                events.push_back({DeviceChange::kNew, device, {}});
            SeePartners(device);
            continue;
        }
        // Already stamped in this search, by an earlier row with this MAC or by SeePartners; the
        // stored row stays as it was.
        if (followed.last_search == search)
            continue;
        // Must come before the assignment below, which overwrites the old row and its IP text.
        if (Changed(followed.last.row, device.row))
            events.push_back({DeviceChange::kChanged, device, followed.last.row.texts[kColumnIp]});
        followed = {device, search};
        SeePartners(device);
    }
    for (auto it = by_mac_.begin(); it != by_mac_.end();) {
        // Last seen in search 5, a device is kept in 6 and 7 and gone in 8, where the difference
        // reaches 3.
        if (search - it->second.last_search < kSearchesUntilGone) {
            ++it;
            continue;
        }
        events.push_back({DeviceChange::kGone, std::move(it->second.last), {}});
        it = by_mac_.erase(it);
    }
    return events;
}

void DeviceTracker::SeePartners(const ListedDevice& device) {
    for (const std::wstring& other : device.other_macs)
        if (auto it = by_mac_.find(other); it != by_mac_.end())
            it->second.last_search = searches_;
}

bool DeviceTracker::KnownAsPartner(const ListedDevice& device) const {
    const std::wstring& mac = device.row.texts[kColumnMac];
    // If A held the row with B among its other MACs, and B now holds it with A among its own, A's
    // stored list names B, so B is not new.
    return std::ranges::any_of(device.other_macs, [&](const std::wstring& other) {
        const auto it = by_mac_.find(other);
        return it != by_mac_.end() && std::ranges::count(it->second.last.other_macs, mac) != 0;
    });
}

}  // namespace vorlisk
