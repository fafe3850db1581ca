// SPDX-License-Identifier: MIT
// The device table places repeats by their bytes; what it lists must be what the text rule
// alone gives, and replies without an IP text are dropped and counted.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/discovery/device_table.h"
#include "core/discovery/tests/reply_fixture.h"

namespace vorlisk {
namespace {

using test::MakeReply;
using test::ReplyFields;

// The text rule, written out plainly: one row per IP text, built from the first reply of a
// known type; a reply at a listed text from another MAC is a conflict.
struct TextRuleRow {
    DeviceRow row;
    uint64_t mac = 0;
    // Distinct MACs in the order they first answered, without the row's own mac.
    std::vector<uint64_t> other_macs;
};

// The reference the table is compared with. It looks at the address before the type, so a reply of
// an unknown type still causes a conflict at a listed address but adds nothing at a free one.
std::vector<TextRuleRow> ByTextRule(const std::vector<ReplyRecord>& replies) {
    std::vector<TextRuleRow> rows;
    std::map<std::wstring, size_t> by_ip;
    for (const ReplyRecord& reply : replies) {
        const std::wstring ip = ReplyIpText(reply, "UTF-8");
        if (auto listed = by_ip.find(ip); listed != by_ip.end()) {
            TextRuleRow& row = rows[listed->second];
            const uint64_t mac = ReplyMac(reply);
            if (mac != row.mac && std::find(row.other_macs.begin(), row.other_macs.end(), mac) ==
                                      row.other_macs.end())
                row.other_macs.push_back(mac);
            continue;
        }
        // An unknown type gives no row and leaves the address unregistered, so a later camera can
        // still take it. The index is the number of rows so far, so skipped replies use up none.
        if (auto row = BuildDeviceRow(reply, rows.size(), "UTF-8")) {
            // The position is stored before the row is appended, while rows.size() is still the
            // index that row will get.
            by_ip.emplace(ip, rows.size());
            rows.push_back({std::move(*row), ReplyMac(reply), {}});
        }
    }
    return rows;
}

// Replies as a network brings them: each device answers every request, some change their name
// or ports between answers, some addresses are shared by two devices, and a device of an
// unknown type answers at an address a camera takes later.
std::vector<ReplyRecord> Answers() {
    std::vector<ReplyRecord> pool;
    for (int device = 0; device < 40; ++device) {
        ReplyFields fields;
        // Devices 0 to 29 get .1 to .30, and devices 30 to 39 start again at .1, so .1 to .10 have
        // two devices each.
        fields.ip = "10.2.0." + std::to_string(device % 30 + 1);  // ten addresses shared
        fields.mac[5] = static_cast<uint8_t>(device);
        fields.name = "Cam" + std::to_string(device);
        pool.push_back(MakeReply(fields));
        // The fields carry over, so each device has three answers: the original, one with a new
        // name, and one with the new name and another port.
        fields.name += "-renamed";
        pool.push_back(MakeReply(fields));
        fields.http_port = 8080 + device;
        pool.push_back(MakeReply(fields));
    }
    ReplyFields router;
    router.type = "ROUTER";
    router.ip = "10.2.0.99";
    router.mac[5] = 0xEE;
    ReplyFields camera_after_router;
    camera_after_router.ip = router.ip;
    // The router answers twice while its address is still free, so neither answer may list it or
    // block the address.
    std::vector<ReplyRecord> answers = {MakeReply(router), MakeReply(router)};
    // The seed is fixed and the draw uses a plain remainder, so each call of Answers gives the
    // same sequence. The two ways of adding can only be compared because of that.
    std::mt19937 random(18);
    for (int i = 0; i < 2000; ++i) answers.push_back(pool[random() % pool.size()]);
    answers.push_back(MakeReply(camera_after_router));
    answers.push_back(MakeReply(router));  // now a conflict at a listed address
    answers.push_back(MakeReply(camera_after_router));
    return answers;
}

struct Listed {
    DeviceTable table{"UTF-8"};
    std::vector<AddResult> results;  // one per answer
};

// One by one, or in batches of 100 (each looked up ahead in parts of 64), as the CLI takes them.
Listed ListAnswers(const std::vector<ReplyRecord>& answers, bool batched) {
    Listed listed;
    std::vector<DeviceReply> replies;
    // Filled completely before pointers into it are taken below, because growing the vector could
    // move its elements.
    for (const ReplyRecord& reply : answers) replies.push_back({reply, 1});
    constexpr size_t kBatch = 100;
    for (size_t start = 0; start < replies.size(); start += kBatch) {
        std::vector<const DeviceReply*> batch;
        // The last batch may be shorter: the 2005 answers make 20 batches of 100 and one of 5.
        for (size_t i = start; i < std::min(replies.size(), start + kBatch); ++i)
            batch.push_back(&replies[i]);
        // Sized in advance, since both ways write their results into existing slots, one for each
        // reply of the batch.
        std::vector<AddResult> results(batch.size());
        if (batched)
            listed.table.AddBatch(batch, results);
        else
            for (size_t i = 0; i < batch.size(); ++i) results[i] = listed.table.Add(*batch[i]);
        listed.results.insert(listed.results.end(), results.begin(), results.end());
    }
    return listed;
}

class DeviceTableRepeatsWays : public testing::TestWithParam<bool> {};

// Runs the test with false for one by one and with true for batches.
INSTANTIATE_TEST_SUITE_P(OneByOneAndBatched, DeviceTableRepeatsWays, testing::Bool());

TEST_P(DeviceTableRepeatsWays, ListsWhatTheTextRuleGives) {
    const std::vector<ReplyRecord> answers = Answers();
    const Listed listed = ListAnswers(answers, GetParam());
    const DeviceTable& table = listed.table;
    const std::vector<TextRuleRow> expected = ByTextRule(answers);

    // Asserted because the loop uses the same index in both lists.
    ASSERT_EQ(table.Size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const ListedDevice& device = table.Devices()[i];
        EXPECT_EQ(device.row.texts, expected[i].row.texts) << i;
        EXPECT_EQ(device.row.tag, expected[i].row.tag) << i;
        // The count is stored apart from the texts, so both are compared.
        EXPECT_EQ(device.other_mac_count, expected[i].other_macs.size()) << i;
        std::vector<std::wstring> other_macs;
        for (uint64_t mac : expected[i].other_macs) other_macs.push_back(MacText(mac));
        EXPECT_EQ(device.other_macs, other_macs) << i;
    }
    EXPECT_EQ(table.Devices().back().other_mac_count, 1u);  // the router, seen again
}

TEST(DeviceTableRepeats, ABatchTellsWhereEachReplyWentAsAddDoes) {
    // One list serves both runs, so any difference in the results comes from the way of adding.
    const std::vector<ReplyRecord> answers = Answers();
    const Listed one_by_one = ListAnswers(answers, false);
    const Listed batched = ListAnswers(answers, true);
    ASSERT_EQ(batched.results.size(), answers.size());
    for (size_t i = 0; i < answers.size(); ++i) {
        EXPECT_EQ(batched.results[i].outcome, one_by_one.results[i].outcome) << i;
        // The row is compared for each outcome, including replies that were not listed.
        EXPECT_EQ(batched.results[i].row, one_by_one.results[i].row) << i;
        EXPECT_EQ(batched.results[i].new_conflict, one_by_one.results[i].new_conflict) << i;
    }
}

TEST(DeviceTableRepeats, ARepeatGoesToItsRowWithoutANewConflict) {
    DeviceTable table("UTF-8");
    ReplyFields first;
    ReplyFields other = first;
    // Flipping one bit gives another device at the same address.
    other.mac[5] ^= 1;
    const struct {
        const char* what;
        ReplyFields fields;
        AddOutcome outcome;
        bool new_conflict;
    } cases[] = {
        {"first", first, AddOutcome::kAdded, false},
        {"repeat", first, AddOutcome::kDuplicate, false},
        {"other MAC", other, AddOutcome::kDuplicate, true},
        {"other MAC again", other, AddOutcome::kDuplicate, false},
        {"repeat after the conflict", first, AddOutcome::kDuplicate, false},
    };
    // The cases build on one another in a single table, so their order matters. Only the first
    // answer from the other MAC is a new conflict, and later answers from either device are plain
    // duplicates of row 0.
    for (const auto& c : cases) {
        const AddResult result = table.Add({MakeReply(c.fields), 1});
        EXPECT_EQ(result.outcome, c.outcome) << c.what;
        EXPECT_EQ(result.row, 0u) << c.what;
        EXPECT_EQ(result.new_conflict, c.new_conflict) << c.what;
    }
    table.Clear();
    // Clearing must also forget the remembered repeats, or this reply would come back as a
    // duplicate of a row that is gone.
    EXPECT_EQ(table.Add({MakeReply(first), 1}).outcome, AddOutcome::kAdded);  // a new search
}

TEST(ReplyRepeats, AKeyCoversEveryByteARowReadsAndNoOther) {
    // Both keys in a comparison have to come from this one object, as it is built with a random
    // key.
    const ReplyRepeats repeats(RandomSipKey());
    const ReplyRecord reply = MakeReply({});
    // Flips a single bit at the offset and tells whether the key notices.
    const auto changed = [&](size_t offset) {
        ReplyRecord other = reply;
        other[offset] ^= 0x01;
        return repeats.Key(other) != repeats.Key(reply);
    };
    namespace f = reply_field;
    const struct {
        const char* what;
        size_t offset;
        bool changes;
    } cases[] = {
        {"type", f::kType + 1, true},
        {"MAC", f::kMac + 5, true},
        {"IP text", f::kIp + 3, true},
        {"name", f::kName, true},
        {"HTTP port", f::kHttpPort + 3, true},
        {"RTSP port", f::kRtspPort + 3, true},
        {"channels", f::kChannels, true},
        {"flag", f::kFlag, true},
        {"DVS channels", f::kDvsChannels, true},
        {"after the IP text's end", f::kIp + 20, false},
        {"after the name's end", f::kName + 40, false},
        {"unread bytes before the IP text", 40, false},
        {"unread bytes after the model", 250, false},
    };
    for (const auto& c : cases) EXPECT_EQ(changed(c.offset), c.changes) << c.what;
}

// The receiver zero-fills what a datagram did not carry.
DeviceReply Received(const ReplyRecord& reply, size_t length) {
    // Keeps the first length bytes and clears the rest, so length must not exceed the size of the
    // record.
    DeviceReply received{reply, 1};
    std::fill(received.bytes.begin() + static_cast<std::ptrdiff_t>(length), received.bytes.end(),
              0);
    return received;
}

TEST(DeviceTable, AReplyWithoutAnIpTextIsDroppedAndCounted) {
    ReplyFields empty_ip;
    empty_ip.ip = "";
    ReplyFields one_digit;
    one_digit.ip = "7";
    // The IP text starts at byte 60, so 60 bytes carry none of it and 61 bytes carry one
    // character. That character is enough: "7" is no full address, but it is a text, and the
    // device is listed under it.
    const struct {
        const char* what;
        DeviceReply reply;
        AddOutcome outcome;
    } cases[] = {
        {"60 bytes: nothing of the IP field", Received(MakeReply({}), reply_field::kIp),
         AddOutcome::kNoAddress},
        {"61 bytes, byte 60 is 0", Received(MakeReply(empty_ip), reply_field::kIp + 1),
         AddOutcome::kNoAddress},
        {"a whole reply with an empty IP text", Received(MakeReply(empty_ip), kReplySize),
         AddOutcome::kNoAddress},
        {"61 bytes, byte 60 holds a digit", Received(MakeReply(one_digit), reply_field::kIp + 1),
         AddOutcome::kAdded},
        {"the same 61 bytes again", Received(MakeReply(one_digit), reply_field::kIp + 1),
         AddOutcome::kDuplicate},
    };
    // Shared by the cases, since the last one is a duplicate only because the case before it was
    // added.
    DeviceTable table("UTF-8");
    for (const auto& c : cases) EXPECT_EQ(table.Add(c.reply).outcome, c.outcome) << c.what;
    // The three dropped replies are counted but take no row, so the only row belongs to the
    // one-digit address.
    EXPECT_EQ(table.WithoutAddress(), 3u);
    ASSERT_EQ(table.Size(), 1u);
    EXPECT_EQ(table.Devices()[0].row.texts[kColumnIp], L"7");
    table.Clear();
    // Clear resets this count along with the rows.
    EXPECT_EQ(table.WithoutAddress(), 0u);
}

}  // namespace
}  // namespace vorlisk
