// SPDX-License-Identifier: MIT
#include "core/discovery/device_table.h"

#include <algorithm>
#include <array>

#include "core/discovery/dotted_address.h"

namespace vorlisk {

// Files device replies into one row per IP text and records which other MACs answer at a row's
// address. A reply passes the repeat key, the text lookup, the device class and the capacity test
// in that order, and the first that settles it ends the work. The row index ties the shared state
// together: the deque, the flags and the maps all use it, so rows are appended and leave only
// through Clear. A conflict is an index and a MAC packed into one 64-bit number.
static_assert(kMaxListedDevices <= (size_t{1} << 16), "a row index must fit above a 48-bit MAC");

std::string DescribeNoAddressReply(const DeviceReply& reply, size_t count) {
    return "dropped a reply without an IP address, received through " +
           FormatDottedAddress(reply.interface_address) + " (" + std::to_string(count) +
           " in this search)";
}

AddResult DeviceTable::Add(const DeviceReply& reply) {
    return AddKeyed(reply, repeats_.Key(reply.bytes));
}

// Works in blocks of 64, so 150 replies go as 64, 64 and 22. Keys are made ahead, but each is
// looked up only when its reply is added, so a repeat within one block is still found.
void DeviceTable::AddBatch(std::span<const DeviceReply* const> replies,
                           std::span<AddResult> results) {
    constexpr size_t kAhead = 64;
    std::array<uint64_t, kAhead> keys;
    for (size_t start = 0; start < replies.size(); start += kAhead) {
        const size_t count = std::min(kAhead, replies.size() - start);
        // The replies were written on the receiver's processor: fetch them all before reading.
        constexpr size_t kLine = 64;
        for (size_t i = 0; i < count; ++i)
            for (size_t at = 0; at < kReplySize; at += kLine)
                __builtin_prefetch(replies[start + i]->bytes.data() + at);
        for (size_t i = 0; i < count; ++i) {
            keys[i] = repeats_.Key(replies[start + i]->bytes);
            repeats_.Prefetch(keys[i]);
        }
        for (size_t i = 0; i < count; ++i)
            results[start + i] = AddKeyed(*replies[start + i], keys[i]);
    }
}

AddResult DeviceTable::AddKeyed(const DeviceReply& reply, uint64_t key) {
    // Shorter than the IP field's first byte (the rest reads as 0), or an empty text there.
    if (reply.bytes[reply_field::kIp] == 0) {
        ++without_address_;
        return {AddOutcome::kNoAddress};
    }
    // Only replies whose address is listed are remembered: a new address is placed by the
    // text rule, since a reply of unknown type may find its address listed later.
    if (const std::optional<size_t> row = repeats_.Find(key))
        return {AddOutcome::kDuplicate, *row};
    std::wstring ip = ReplyIpText(reply.bytes, encoding_);
    if (auto listed = rows_by_ip_.find(ip); listed != rows_by_ip_.end()) {
        // An identical reply carries the same MAC, so later repeats can skip the conflict marking
        // done here.
        repeats_.Remember(key, listed->second);
        return AddDuplicate(listed->second, reply.bytes);
    }
    // Tested after the lookup, so a reply of unknown type at a listed address still counts as a
    // conflict, and before the capacity test, so it is not counted as left out.
    if (!ReplyDeviceClass(reply.bytes))
        return {AddOutcome::kUnknownType};
    if (devices_.size() >= kMaxListedDevices) {
        CountLeftOut(ip);
        return {AddOutcome::kOverflow};
    }
    auto row = BuildDeviceRow(reply.bytes, devices_.size(), encoding_);
    if (!row)
        return {AddOutcome::kUnknownType};
    const size_t index = devices_.size();
    devices_.push_back({std::move(*row), reply.interface_address, ReplyMac(reply.bytes), {}, 0});
    AddResult result{AddOutcome::kAdded, index};
    // Must follow the push_back, since it reads the new row's MAC, and precede the emplace, which
    // moves the text away.
    result.others_marked = NoteNamedAddress(index, ip);
    rows_by_ip_.emplace(std::move(ip), index);
    repeats_.Remember(key, index);
    return result;
}

AddResult DeviceTable::AddDuplicate(size_t row, const ReplyRecord& reply) {
    const uint64_t mac = ReplyMac(reply);
    AddResult result{AddOutcome::kDuplicate, row};
    result.new_conflict = NoteOtherMac(row, mac);
    if (shares_address_[row])
        result.others_marked = NoteAtSameAddress(row, mac);
    return result;
}

bool DeviceTable::NoteOtherMac(size_t row, uint64_t mac) {
    ListedDevice& device = devices_[row];
    if (mac == device.mac || other_mac_pairs_.size() >= kMaxCountedMacPairs)
        return false;
    // Row 2 with MAC 00:00:00:00:00:A1 becomes 0x00020000000000A1. A failed insert means this row
    // has already counted that MAC.
    if (!other_mac_pairs_.insert(static_cast<uint64_t>(row) << 48 | mac).second)
        return false;
    if (device.other_mac_count++ == 0)
        ++conflict_rows_;
    if (device.other_macs.size() < kMaxOtherMacs)
        device.other_macs.push_back(MacText(mac));
    return true;
}

bool DeviceTable::NoteNamedAddress(size_t row, const std::wstring& ip) {
    // Comes before every return, so the flags stay as long as devices_ and AddDuplicate can index
    // them by row.
    shares_address_.push_back(false);
    const std::optional<uint32_t> address = ParseNamedAddress(ip);
    if (!address)
        return false;
    const auto [first, alone] = row_by_address_.try_emplace(*address, row);
    if (alone)
        return false;
    std::vector<size_t>& rows = rows_by_shared_address_[*address];
    if (rows.empty())
        rows.push_back(first->second);
    const uint64_t mac = devices_[row].mac;
    bool marked = false;
    for (size_t other : rows) {
        shares_address_[other] = true;
        shares_address_[row] = true;
        // The call stands left of the || so that it runs for each row, even once one is marked.
        marked = NoteOtherMac(other, mac) || marked;
        NoteOtherMac(row, devices_[other].mac);
    }
    // Appended after the loop, so the row never meets itself. A 17th row is still marked against
    // the 16 kept, but not added.
    if (rows.size() < kMaxRowsPerNamedAddress)
        rows.push_back(row);
    return marked;
}

bool DeviceTable::NoteAtSameAddress(size_t row, uint64_t mac) {
    bool marked = false;
    for (size_t other : RowsNaming(row))
        if (other != row)
            marked = NoteOtherMac(other, mac) || marked;
    return marked;
}

std::span<const size_t> DeviceTable::RowsNaming(size_t row) const {
    if (row >= shares_address_.size() || !shares_address_[row])
        return {};
    // The dereference relies on the flag: it is set only for rows whose IP text NoteNamedAddress
    // could parse.
    const auto found =
        rows_by_shared_address_.find(*ParseNamedAddress(devices_[row].row.texts[kColumnIp]));
    return found == rows_by_shared_address_.end() ? std::span<const size_t>() : found->second;
}

void DeviceTable::CountLeftOut(const std::wstring& ip) {
    const uint64_t key = hash_(ip);
    if (left_out_.size() >= kMaxCountedLeftOut) {
        // At the limit only an address not yet counted sets the flag; a repeat of a counted one
        // changes nothing.
        left_out_saturated_ = left_out_saturated_ || !left_out_.count(key);
        return;
    }
    left_out_.insert(key);
}

// Indexes restart at 0, so everything that stores one must be emptied together. The encoding and
// the hash key stay.
void DeviceTable::Clear() {
    devices_.clear();
    rows_by_ip_.clear();
    other_mac_pairs_.clear();
    left_out_.clear();
    row_by_address_.clear();
    rows_by_shared_address_.clear();
    shares_address_.clear();
    left_out_saturated_ = false;
    conflict_rows_ = 0;
    without_address_ = 0;
    repeats_.Clear();
}

}  // namespace vorlisk
