// SPDX-License-Identifier: MIT
#include "ui/followed_rows.h"

#include <algorithm>

namespace vorlisk::ui {
namespace {

bool Lists(const std::vector<std::wstring>& macs, const std::wstring& mac) {
    return std::find(macs.begin(), macs.end(), mac) != macs.end();
}

const std::wstring& MacOf(const ListedDevice& device) {
    return device.row.texts[kColumnMac];
}

}  // namespace

std::vector<const ListedDevice*> FollowedRows::Adopt(std::span<const ListedDevice* const> rows,
                                                     const DeviceTable& table) {
    Clear();
    following_ = true;
    tracker_.Update(table);  // every row is known: none is new
    std::vector<const ListedDevice*> copies;
    copies.reserve(rows.size());
    for (const ListedDevice* row : rows) {
        Append(*row, 0, nullptr);
        copies.push_back(&held_.back().device);
    }
    return copies;
}

FollowedRows::Changes FollowedRows::Apply(const DeviceTable& table) {
    Changes changes;
    for (size_t arrival = 0; arrival < held_.size(); ++arrival)
        if (held_[arrival].new_for > 0 && --held_[arrival].new_for == 0)
            changes.redrawn.push_back(arrival);
    for (const DeviceEvent& event : tracker_.Update(table)) {
        const bool answering = event.change != DeviceChange::kGone;
        const std::optional<size_t> arrival = HeldRowOf(event.device, answering);
        if (!arrival) {
            if (answering)
                Append(event.device, kNewForRefreshes, &changes);
            continue;
        }
        Held& held = held_[*arrival];
        if (!answering) {
            // In an IP conflict the row is the first to answer: the other device still answers,
            // or, when the row's own device is gone, the other one takes the row over.
            if (AnswersAtItsAddress(held.device, table))
                continue;
            if (const ListedDevice* partner = PartnerAt(*arrival, table)) {
                by_mac_.erase(MacOf(event.device));  // should it answer again, it is new
                Renew(*arrival, *partner, changes);
                continue;
            }
        }
        if (held.answering != answering) {
            held.answering = answering;
            answering ? --not_answering_ : ++not_answering_;
            changes.redrawn.push_back(*arrival);
        }
        if (answering)
            Take(*arrival, event.device, changes);
    }
    // Conflicts are no change of the device's own: the tracker does not report them, nor a
    // device of a row's conflict that answered first this time.
    for (const ListedDevice& device : table.Devices())
        if (const std::optional<size_t> arrival = HeldRowOf(device, true))
            Take(*arrival, device, changes);
    return changes;
}

void FollowedRows::Moved(const ListedDevice& device, Changes& changes) {
    if (const auto found = by_mac_.find(MacOf(device)); found != by_mac_.end())
        Renew(found->second, device, changes);
}

std::optional<size_t> FollowedRows::HeldRowOf(const ListedDevice& device, bool answering) {
    if (const auto found = by_mac_.find(MacOf(device)); found != by_mac_.end())
        return found->second;
    if (!answering)
        return std::nullopt;
    // Another device of an IP conflict answered first this time: it is that row's device too.
    const std::optional<size_t> arrival = ConflictRowAt(device);
    if (arrival)
        by_mac_.emplace(MacOf(device), *arrival);
    return arrival;
}

std::optional<size_t> FollowedRows::ConflictRowAt(const ListedDevice& device) const {
    const std::wstring& ip = device.row.texts[kColumnIp];
    const auto held_at_ip = [&](size_t arrival) {
        return held_[arrival].device.row.texts[kColumnIp] == ip;
    };
    for (const std::wstring& other : device.other_macs)
        if (const auto found = by_mac_.find(other);
            found != by_mac_.end() && held_at_ip(found->second))
            return found->second;
    const std::wstring& mac = MacOf(device);
    if (const auto found = by_other_mac_.find(mac);
        found != by_other_mac_.end() && held_at_ip(found->second) &&
        Lists(held_[found->second].device.other_macs, mac))
        return found->second;
    return std::nullopt;
}

bool FollowedRows::AnswersAtItsAddress(const ListedDevice& held, const DeviceTable& table) {
    const ListedDevice* there = table.AtIp(held.row.texts[kColumnIp]);
    return there != nullptr &&
           (MacOf(*there) == MacOf(held) || Lists(there->other_macs, MacOf(held)));
}

const ListedDevice* FollowedRows::PartnerAt(size_t arrival, const DeviceTable& table) const {
    const ListedDevice* there = table.AtIp(held_[arrival].device.row.texts[kColumnIp]);
    if (there == nullptr)
        return nullptr;
    const auto found = by_mac_.find(MacOf(*there));
    return found != by_mac_.end() && found->second == arrival ? there : nullptr;
}

void FollowedRows::NoteOtherMacs(size_t arrival) {
    for (const std::wstring& mac : held_[arrival].device.other_macs) by_other_mac_[mac] = arrival;
}

void FollowedRows::Take(size_t arrival, const ListedDevice& device, Changes& changes) {
    ListedDevice& held = held_[arrival].device;
    if (device.mac == held.mac) {
        if (held.row.texts != device.row.texts || held.other_macs != device.other_macs)
            Renew(arrival, device, changes);
        return;
    }
    // Another device of the row's IP conflict answered first: the row stays on its own device,
    // with the others that answer there.
    std::vector<std::wstring> others{device.row.texts[kColumnMac]};
    for (const std::wstring& mac : device.other_macs)
        if (mac != held.row.texts[kColumnMac])
            others.push_back(mac);
    if (others == held.other_macs)
        return;
    held.other_macs = std::move(others);
    held.other_mac_count = device.other_mac_count;
    NoteOtherMacs(arrival);
    changes.redrawn.push_back(arrival);
}

void FollowedRows::Renew(size_t arrival, const ListedDevice& device, Changes& changes) {
    ListedDevice& held = held_[arrival].device;
    if (held.row.texts != device.row.texts)
        changes.texts_changed = true;
    held = device;
    NoteOtherMacs(arrival);
    changes.redrawn.push_back(arrival);
}

void FollowedRows::Append(const ListedDevice& device, int new_for, Changes* changes) {
    held_.push_back({device, new_for, true});
    // A second row of one MAC (it moved during a search) is held but not followed.
    by_mac_.try_emplace(MacOf(device), held_.size() - 1);
    NoteOtherMacs(held_.size() - 1);
    if (changes)
        changes->arrived.push_back(&held_.back().device);
}

void FollowedRows::Clear() {
    tracker_ = DeviceTracker();
    held_.clear();
    by_mac_.clear();
    by_other_mac_.clear();
    not_answering_ = 0;
    following_ = false;
}

RowMark FollowedRows::Mark(size_t arrival) const {
    if (arrival >= held_.size())
        return RowMark::kNone;
    const Held& held = held_[arrival];
    if (!held.answering)
        return RowMark::kNotAnswering;
    return held.new_for > 0 ? RowMark::kNew : RowMark::kNone;
}

}  // namespace vorlisk::ui
