// SPDX-License-Identifier: MIT
#pragma once
// The one device list of the window and the CLI: one row per IP text as the row shows it, in
// arrival order, found by a hash lookup, at most kMaxListedDevices rows, with the MACs of other
// devices that answer at a listed address kept as a bounded conflict record. One table serves
// one search: a repeat of a reply it placed is recognised by its bytes, before any decoding.
// Rows whose different texts name one address (" 10.0.0.5" and "10.0.0.5", as a device's stack
// reads them) are in conflict with each other just the same.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/discovery/device_row.h"
#include "core/discovery/keyed_hash.h"
#include "core/discovery/reply_queue.h"
#include "core/discovery/reply_repeats.h"

namespace vorlisk {

constexpr size_t kMaxListedDevices = 65536;
// MAC texts of other devices kept per row; more are only counted.
constexpr size_t kMaxOtherMacs = 16;
// (row, MAC) pairs remembered for counting conflicts, over the whole table. Past this many,
// MACs not yet seen are no longer counted, so other_mac_count becomes a lower bound.
constexpr size_t kMaxCountedMacPairs = 262144;
// Distinct left-out addresses remembered; past this many, LeftOut() stops growing.
constexpr size_t kMaxCountedLeftOut = 65536;
// Rows remembered per address that several texts name; later rows are marked against these.
constexpr size_t kMaxRowsPerNamedAddress = 16;

struct ListedDevice {
    DeviceRow row;
    uint32_t interface_address = 0;  // local address the first reply came through
    uint64_t mac = 0;                // the row's own MAC, 48 bits
    // Distinct MAC texts of other devices answering at this IP text, in the order first seen.
    std::vector<std::wstring> other_macs;
    // How many distinct other MACs answered here in all (see kMaxCountedMacPairs).
    size_t other_mac_count = 0;
};

enum class AddOutcome {
    kAdded,        // a new row at `row`
    kDuplicate,    // the IP text is listed at `row`; see `new_conflict`
    kUnknownType,  // not a listed address, and no known device class: no row
    kOverflow,     // a new address while the table is full: counted in LeftOut()
    kNoAddress,    // the received bytes hold no IP text: counted in WithoutAddress()
};

struct AddResult {
    AddOutcome outcome = AddOutcome::kUnknownType;
    size_t row = 0;             // for kAdded and kDuplicate
    bool new_conflict = false;  // kDuplicate from a MAC not seen at that row before
    // Rows other than `row` whose texts name the same address gained a MAC: see RowsNaming.
    bool others_marked = false;
};

// The trace line for a reply dropped as kNoAddress, the `count`th of its search.
std::string DescribeNoAddressReply(const DeviceReply& reply, size_t count);

class DeviceTable {
  public:
    // `expected_rows`: buckets made up front, so that no rehash of that many rows at once
    // holds up a caller that lists in short slices.
    explicit DeviceTable(std::string encoding = {}, size_t expected_rows = 0)
        : encoding_(std::move(encoding)),
          rows_by_ip_(expected_rows, hash_),
          other_mac_pairs_(0, hash_),
          left_out_(0, hash_),
          row_by_address_(expected_rows, hash_),
          rows_by_shared_address_(0, hash_),
          repeats_(RandomSipKey()) {}

    // Bounded work per reply: one hash lookup, at most one row built.
    AddResult Add(const DeviceReply& reply);
    // Adds each of `replies` in order, as Add does, with each result in `results` (as many).
    void AddBatch(std::span<const DeviceReply* const> replies, std::span<AddResult> results);
    // The row of `ip`; nullptr when none lists it.
    const ListedDevice* AtIp(const std::wstring& ip) const {
        const auto found = rows_by_ip_.find(ip);
        return found == rows_by_ip_.end() ? nullptr : &devices_[found->second];
    }
    // Stable references: rows are only ever appended.
    const std::deque<ListedDevice>& Devices() const { return devices_; }
    size_t Size() const { return devices_.size(); }
    // Distinct new addresses left out since the table was full (at most kMaxCountedLeftOut).
    size_t LeftOut() const { return left_out_.size(); }
    // True when more addresses were left out than LeftOut() could count.
    bool LeftOutSaturated() const { return left_out_saturated_; }
    // The first rows (at most kMaxRowsPerNamedAddress) whose texts name the address that the
    // text of `row` names, when another row's text names it too; else empty.
    std::span<const size_t> RowsNaming(size_t row) const;
    // Rows with at least one other MAC.
    size_t ConflictCount() const { return conflict_rows_; }
    // Replies dropped because nothing at the IP text's place could name a device.
    size_t WithoutAddress() const { return without_address_; }
    // Empties the table for a new search.
    void Clear();

  private:
    // Add with the reply's repeat key already made.
    AddResult AddKeyed(const DeviceReply& reply, uint64_t key);
    AddResult AddDuplicate(size_t row, const ReplyRecord& reply);
    // Marks `row` with `mac` as another device at its address; true when it is new there.
    bool NoteOtherMac(size_t row, uint64_t mac);
    // Marks the new row `row` and the earlier rows naming its address against each other.
    bool NoteNamedAddress(size_t row, const std::wstring& ip);
    // Marks the other rows naming the address of `row` with `mac`.
    bool NoteAtSameAddress(size_t row, uint64_t mac);
    void CountLeftOut(const std::wstring& ip);

    std::string encoding_;
    KeyedHash hash_;  // one random key for every index of this table
    std::deque<ListedDevice> devices_;
    std::unordered_map<std::wstring, size_t, KeyedHash> rows_by_ip_;
    // row index << 48 | MAC: which other MACs each row has seen.
    std::unordered_set<uint64_t, KeyedHash> other_mac_pairs_;
    std::unordered_set<uint64_t, KeyedHash> left_out_;  // keyed hashes of left-out IP texts
    // Address a row's text names -> the first row naming it; and for the addresses that
    // several texts name, the first rows naming them (so a lone row costs no list).
    std::unordered_map<uint64_t, size_t, KeyedHash> row_by_address_;
    std::unordered_map<uint64_t, std::vector<size_t>, KeyedHash> rows_by_shared_address_;
    std::vector<bool> shares_address_;  // per row: another row's text names its address too
    bool left_out_saturated_ = false;
    size_t conflict_rows_ = 0;
    size_t without_address_ = 0;
    ReplyRepeats repeats_;
};

}  // namespace vorlisk
