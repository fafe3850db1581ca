// SPDX-License-Identifier: MIT
#include "core/discovery/device_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/discovery/tests/reply_fixture.h"

namespace vorlisk {
namespace {

using test::MakeReply;
using test::ReplyFields;

// Checks how DeviceTable sorts replies into new rows, duplicates, unknown types and addresses left
// out of a full table, and how it counts rival MACs at one address. Reply wraps a built datagram
// with the interface address it came in on; WithMac and WithIp vary one field of the default
// reply, so a test can aim at one shared row or at separate rows. A table carries its state from
// one Add to the next, so the order of replies within a test is part of what is checked.
DeviceReply Reply(const ReplyFields& fields, uint32_t interface_address = 1) {
    return {MakeReply(fields), interface_address};
}

// Leaves the default IP in place, so replies built this way meet in one row and differ only in
// their MAC.
ReplyFields WithMac(uint8_t last_byte) {
    ReplyFields fields;
    fields.mac[5] = last_byte;
    return fields;
}

// Spreads the low 24 bits of the number over the last three octets: 258 gives 10.0.1.2. Numbers
// below 2^24 therefore give distinct addresses.
ReplyFields WithIp(size_t number) {
    ReplyFields fields;
    fields.ip = "10." + std::to_string(number >> 16 & 0xFF) + "." +
                std::to_string(number >> 8 & 0xFF) + "." + std::to_string(number & 0xFF);
    return fields;
}

TEST(DeviceTable, UnterminatedIpFieldIsOneDeviceWhateverFollowsIt) {
    DeviceTable table("UTF-8");
    // One character longer than the text expected back below, so the IP leaves no room for a
    // terminator.
    const std::string full_field(reply_field::kIpEnd - reply_field::kIp + 1, '1');
    for (char name : std::string("abcdefgh")) {
        ReplyFields fields;
        fields.ip = full_field;
        // Only the name differs between the eight replies. A key that ran on past the IP into
        // later bytes would split them into several rows.
        fields.name = std::string(1, name);
        table.Add(Reply(fields));
    }
    ASSERT_EQ(table.Size(), 1u);
    EXPECT_EQ(table.Devices()[0].row.texts[kColumnIp],
              std::wstring(full_field.size() - 1, L'1'));  // the field's last byte ends the text
    // The shortened text in the row must also work as the lookup key, and the lookup must give the
    // listed row itself, hence the pointer comparison.
    EXPECT_EQ(table.AtIp(table.Devices()[0].row.texts[kColumnIp]), &table.Devices()[0]);
}

TEST(DeviceTable, AddTellsWhereTheReplyWent) {
    DeviceTable table("UTF-8");
    ReplyFields router;
    router.type = "ROUTER";
    router.ip = "10.0.0.9";
    const struct {
        const char* what;
        ReplyFields fields;
        AddOutcome outcome;
        // For a duplicate this is the row already holding the address. For the unknown type 0 is
        // expected although no row was made, so the outcome has to be read first.
        size_t row;
    } cases[] = {
        {"first camera", WithIp(1), AddOutcome::kAdded, 0},
        {"second camera", WithIp(2), AddOutcome::kAdded, 1},
        {"first again", WithIp(1), AddOutcome::kDuplicate, 0},
        {"unknown type", router, AddOutcome::kUnknownType, 0},
        {"third camera", WithIp(3), AddOutcome::kAdded, 2},
    };
    for (const auto& c : cases) {
        const AddResult result = table.Add(Reply(c.fields));
        EXPECT_EQ(result.outcome, c.outcome) << c.what;
        EXPECT_EQ(result.row, c.row) << c.what;
        EXPECT_FALSE(result.new_conflict) << c.what;
    }
    // The shown index counts from 1, and the refused router used up no number: the third camera
    // shows 3.
    EXPECT_EQ(table.Devices()[2].row.texts[kColumnIndex], L"3");
}

TEST(DeviceTable, OtherMacsAtOneAddressAreAConflict) {
    DeviceTable table("UTF-8");
    const struct {
        // The row starts with 01, and a repeat of it changes nothing. 02 and 03 are each news
        // once; the second 02 is already recorded and so is no new conflict.
        uint8_t mac;
        bool new_conflict;
    } replies[] = {{0x01, false}, {0x01, false}, {0x02, true}, {0x03, true}, {0x02, false}};
    for (const auto& reply : replies)
        EXPECT_EQ(table.Add(Reply(WithMac(reply.mac))).new_conflict, reply.new_conflict)
            << int(reply.mac);

    const ListedDevice& device = table.Devices()[0];
    // The first MAC to answer keeps the row; the later ones are listed beside it in the order they
    // came.
    EXPECT_EQ(device.row.texts[kColumnMac], L"00:1A:2B:3C:4D:01");
    EXPECT_EQ(device.other_macs,
              (std::vector<std::wstring>{L"00:1A:2B:3C:4D:02", L"00:1A:2B:3C:4D:03"}));
    EXPECT_EQ(device.other_mac_count, 2u);
    // Counts rows in conflict, not MACs: two other MACs at one address are still one conflict.
    EXPECT_EQ(table.ConflictCount(), 1u);
}

ReplyFields At(const char* ip, uint8_t mac) {
    ReplyFields fields = WithMac(mac);
    fields.ip = ip;
    return fields;
}

TEST(DeviceTable, TextsNamingOneAddressAreAConflict) {
    DeviceTable table("UTF-8");
    const struct {
        const char* ip;
        uint8_t mac;
        AddOutcome outcome;
        bool others_marked;
    } replies[] = {
        {"10.77.0.200", 1, AddOutcome::kAdded, false},
        {"10.77.0.200 ", 2, AddOutcome::kAdded, true},      // marks the first row
        {"10.77.0.201", 3, AddOutcome::kAdded, false},      // another address
        {"010.077.000.200", 2, AddOutcome::kAdded, false},  // a known MAC: nothing new
        {"10.77.0.200", 4, AddOutcome::kDuplicate, true},   // a MAC on a listed text: all rows
        {"10.77.0.200\xFF", 1, AddOutcome::kAdded, false},
        {"10.77.0.201", 3, AddOutcome::kDuplicate, false},
    };
    for (const auto& reply : replies) {
        const AddResult result = table.Add(Reply(At(reply.ip, reply.mac)));
        EXPECT_EQ(result.outcome, reply.outcome) << reply.ip;
        EXPECT_EQ(result.others_marked, reply.others_marked) << reply.ip;
    }
    ASSERT_EQ(table.Size(), 5u);
    const auto macs_of = [&](size_t row) {
        std::vector<std::wstring> macs = table.Devices()[row].other_macs;
        std::sort(macs.begin(), macs.end());
        return macs;
    };
    const std::wstring mac1 = L"00:1A:2B:3C:4D:01", mac2 = L"00:1A:2B:3C:4D:02",
                       mac4 = L"00:1A:2B:3C:4D:04";
    EXPECT_EQ(macs_of(0), (std::vector<std::wstring>{mac2, mac4}));
    EXPECT_EQ(macs_of(1), (std::vector<std::wstring>{mac1, mac4}));
    EXPECT_TRUE(macs_of(2).empty());
    EXPECT_EQ(macs_of(3), (std::vector<std::wstring>{mac1, mac4}));
    EXPECT_EQ(macs_of(4), std::vector<std::wstring>{mac2});  // rows of its own MAC do not count
    EXPECT_EQ(table.ConflictCount(), 4u);
    EXPECT_EQ(std::vector<size_t>(table.RowsNaming(4).begin(), table.RowsNaming(4).end()),
              (std::vector<size_t>{0, 1, 3, 4}));
    EXPECT_TRUE(table.RowsNaming(2).empty());
}

TEST(DeviceTable, ManyTextsNamingOneAddressCostABoundedWorkEach) {
    DeviceTable table("UTF-8");
    for (uint8_t mac = 1; mac <= 40; ++mac) {
        const std::string ip =
            std::string(mac % 10, ' ') + "10.77.0.5" + std::string(mac / 10, ' ');
        ASSERT_EQ(table.Add(Reply(At(ip.c_str(), mac))).outcome, AddOutcome::kAdded) << mac;
    }
    EXPECT_EQ(table.RowsNaming(0).size(), kMaxRowsPerNamedAddress);
    EXPECT_EQ(table.RowsNaming(39).size(), kMaxRowsPerNamedAddress);  // the first ones
    EXPECT_EQ(table.Devices()[39].other_mac_count, kMaxRowsPerNamedAddress);
    EXPECT_EQ(table.Devices()[0].other_mac_count, 39u);
    EXPECT_EQ(table.ConflictCount(), 40u);
}

TEST(DeviceTable, KeepsAtMostSixteenOtherMacTextsButCountsAll) {
    DeviceTable table("UTF-8");
    table.Add(Reply(WithMac(0)));
    for (uint8_t mac = 1; mac <= 40; ++mac) table.Add(Reply(WithMac(mac)));
    const ListedDevice& device = table.Devices()[0];
    EXPECT_EQ(device.other_macs.size(), kMaxOtherMacs);
    // The first sixteen rivals are kept, 0x01 to 0x10. The 24 after them raise only the count,
    // which makes 40.
    EXPECT_EQ(device.other_macs.back(), L"00:1A:2B:3C:4D:10");
    EXPECT_EQ(device.other_mac_count, 40u);
}

// Row i gets the address WithIp(i), which later checks rely on. ASSERT_EQ needs a void function
// and leaves only this helper on failure, so the calling test would still run on.
void FillTable(DeviceTable& table) {
    for (size_t i = 0; i < kMaxListedDevices; ++i)
        ASSERT_EQ(table.Add(Reply(WithIp(i))).outcome, AddOutcome::kAdded);
}

TEST(DeviceTable, ConflictCountingStopsAtItsBound) {
    DeviceTable table("UTF-8");
    ReplyFields fields;
    const DeviceReply first = Reply(fields);
    table.Add(first);
    DeviceReply other = first;
    for (uint32_t mac = 1; mac <= kMaxCountedMacPairs + 10; ++mac) {
        // Writes the counter into the last four MAC bytes, highest byte first: 0x00000102 becomes
        // 00 00 01 02. Each round thus offers a MAC not sent in an earlier round.
        for (int i = 0; i < 4; ++i)
            other.bytes[reply_field::kMac + 2 + i] = uint8_t(mac >> (24 - 8 * i));
        table.Add(other);
    }
    // Ten more MACs than the bound were offered, and the count rests at the bound instead of
    // growing on.
    EXPECT_EQ(table.Devices()[0].other_mac_count, kMaxCountedMacPairs);
    EXPECT_EQ(table.Devices()[0].other_macs.size(), kMaxOtherMacs);
}

TEST(DeviceTable, FullTableCountsEachLeftOutAddressOnce) {
    DeviceTable table("UTF-8");
    FillTable(table);

    EXPECT_EQ(table.Add(Reply(WithIp(kMaxListedDevices))).outcome, AddOutcome::kOverflow);
    // The same address again must not count twice: three overflowing replies stand for two
    // addresses, so LeftOut is 2 below.
    EXPECT_EQ(table.Add(Reply(WithIp(kMaxListedDevices))).outcome, AddOutcome::kOverflow);
    EXPECT_EQ(table.Add(Reply(WithIp(kMaxListedDevices + 1))).outcome, AddOutcome::kOverflow);
    // The type is judged even when the table is full. A reply of unknown type is not an overflow
    // and does not add to LeftOut.
    ReplyFields unknown = WithIp(kMaxListedDevices + 2);
    unknown.type = "ROUTER";
    EXPECT_EQ(table.Add(Reply(unknown)).outcome, AddOutcome::kUnknownType);
    // A full table must still recognize the addresses it lists.
    const AddResult listed = table.Add(Reply(WithIp(7)));
    EXPECT_EQ(listed.outcome, AddOutcome::kDuplicate);
    EXPECT_EQ(listed.row, 7u);

    EXPECT_EQ(table.Size(), kMaxListedDevices);
    EXPECT_EQ(table.LeftOut(), 2u);
    EXPECT_FALSE(table.LeftOutSaturated());
}

TEST(DeviceTable, LeftOutCountStopsAtItsBoundAndSaysSo) {
    DeviceTable table("UTF-8");
    FillTable(table);
    const size_t first_left_out = kMaxListedDevices;
    for (size_t i = 0; i < kMaxCountedLeftOut; ++i) table.Add(Reply(WithIp(first_left_out + i)));
    table.Add(Reply(WithIp(first_left_out)));  // counted already
    EXPECT_EQ(table.LeftOut(), kMaxCountedLeftOut);
    // Reaching the bound exactly is not saturation, since the number is still correct here.
    EXPECT_FALSE(table.LeftOutSaturated());

    // The first address beyond the bound cannot raise the count, so the flag is the only sign that
    // the number is now a lower limit.
    table.Add(Reply(WithIp(first_left_out + kMaxCountedLeftOut)));
    EXPECT_EQ(table.LeftOut(), kMaxCountedLeftOut);
    EXPECT_TRUE(table.LeftOutSaturated());
}

TEST(DeviceTable, ClearStartsANewSearch) {
    DeviceTable table("UTF-8");
    table.Add(Reply(WithMac(1)));
    table.Add(Reply(WithMac(2)));
    table.Clear();
    EXPECT_EQ(table.Size(), 0u);
    EXPECT_EQ(table.ConflictCount(), 0u);
    // This MAC was the recorded rival before Clear. Any IP or MAC remembered from the old search
    // would make it a duplicate or a conflict instead of the first row.
    const AddResult again = table.Add(Reply(WithMac(2)));
    EXPECT_EQ(again.outcome, AddOutcome::kAdded);
    EXPECT_EQ(table.Devices()[0].other_mac_count, 0u);
    EXPECT_EQ(table.Devices()[0].row.texts[kColumnIndex], L"1");
}

}  // namespace
}  // namespace vorlisk
