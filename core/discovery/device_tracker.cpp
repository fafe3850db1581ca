// SPDX-License-Identifier: MIT
#include "core/discovery/device_tracker.h"

namespace vorlisk {
namespace {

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
    const uint64_t search = ++searches_;
    std::vector<DeviceEvent> events;
    for (const ListedDevice& device : table.Devices()) {
        auto [it, added] = by_mac_.try_emplace(device.mac, Followed{device, search});
        Followed& followed = it->second;
        if (added) {
            events.push_back({DeviceChange::kNew, device, {}});
            continue;
        }
        if (followed.last_search == search)
            continue;
        if (Changed(followed.last.row, device.row))
            events.push_back({DeviceChange::kChanged, device, followed.last.row.texts[kColumnIp]});
        followed = {device, search};
    }
    for (auto it = by_mac_.begin(); it != by_mac_.end();) {
        if (search - it->second.last_search < kSearchesUntilGone) {
            ++it;
            continue;
        }
        events.push_back({DeviceChange::kGone, std::move(it->second.last), {}});
        it = by_mac_.erase(it);
    }
    return events;
}

}  // namespace vorlisk
