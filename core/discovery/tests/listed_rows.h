// SPDX-License-Identifier: MIT
#pragma once
// A small device list for tests of plans and proposals: rows by IP text, MAC and the local
// address the reply came through.
#include <set>
#include <span>
#include <string>
#include <vector>

#include "core/discovery/address_plan.h"
#include "core/discovery/device_table.h"
#include "core/discovery/dotted_address.h"
#include "core/discovery/free_addresses.h"
#include "core/discovery/tests/reply_fixture.h"

namespace vorlisk::test {

struct ListedReply {
    std::string ip;
    uint8_t mac_last_byte = 1;
    const char* interface_address = "10.0.0.1";
};

// The table a search of these replies lists.
inline DeviceTable TableOf(const std::vector<ListedReply>& replies) {
    DeviceTable table;
    for (const ListedReply& reply : replies) {
        ReplyFields fields;
        fields.ip = reply.ip;
        fields.mac[5] = reply.mac_last_byte;
        table.Add({MakeReply(fields), *ParseStrictDottedAddress(reply.interface_address)});
    }
    return table;
}

class ListedRows {
  public:
    explicit ListedRows(const std::vector<ListedReply>& replies) : table_(TableOf(replies)) {
        rows_ = RowsOf(table_);
    }
    std::span<const ListedDevice* const> Rows() const { return rows_; }
    const ListedDevice& Row(size_t i) const { return *rows_.at(i); }

  private:
    DeviceTable table_;
    std::vector<const ListedDevice*> rows_;
};

// The MAC of ReplyFields with its last byte set.
inline uint64_t MacWithLastByte(uint8_t last_byte) {
    return 0x001A2B3C4D00ull | last_byte;
}

inline uint32_t Address(const char* text) {
    return *ParseStrictDottedAddress(text);
}

// An address check that finds exactly `held` taken.
inline AddressCheck HeldAt(std::set<uint32_t> held) {
    return [held](std::span<const uint32_t> addresses) {
        std::vector<AddressCheckResult> results;
        for (uint32_t address : addresses)
            results.push_back(
                {held.count(address) ? AddressState::kTaken : AddressState::kFree, {}});
        return results;
    };
}

}  // namespace vorlisk::test
