// SPDX-License-Identifier: MIT
#include "core/discovery/device_tracker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/discovery/tests/reply_fixture.h"

namespace vorlisk {
namespace {

// One device of a search: the last MAC byte, its IP, name and HTTP port.
struct Seen {
    uint8_t mac;
    const char* ip;
    // The defaults let a case spell out only what it varies. Cases fill the members by position,
    // so their order must not change.
    const char* name = "Door";
    uint32_t http_port = 80;
};

// What one search lists, and the events expected after it: "new 1" names the change and the
// last MAC byte, "changed 1 from 10.0.0.1" adds the previous IP.
struct Step {
    // Order matters: the entries are added in turn, and a second MAC at an IP already listed gets
    // no row of its own but joins the first one's row as another MAC.
    std::vector<Seen> listed;
    // Compared as a whole list, so the order of the events is checked too; empty means the search
    // must report nothing.
    std::vector<std::string> events;
};

struct TrackCase {
    const char* what;
    // Run in order on one tracker, so each step builds on what the earlier searches left behind.
    std::vector<Step> steps;
};

// Goes through real reply bytes and DeviceTable::Add rather than building rows by hand, so
// duplicates and IP conflicts reach the tracker as the table forms them.
DeviceTable Table(const std::vector<Seen>& listed) {
    DeviceTable table("UTF-8");
    for (const Seen& seen : listed) {
        test::ReplyFields fields;
        fields.mac[5] = seen.mac;
        fields.ip = seen.ip;
        fields.name = seen.name;
        fields.http_port = seen.http_port;
        table.Add({test::MakeReply(fields), 0x0A000064});
    }
    return table;
}

std::string Describe(const DeviceEvent& event) {
    std::string text = DeviceChangeName(event.change);
    // The low eight bits of the MAC are the byte set in Table, printed in decimal.
    text += " " + std::to_string(event.device.mac & 0xFF);
    // Only a change is described with the previous IP. It appears even when just the name or port
    // changed, and then equals the current one. Copying it character by character loses nothing,
    // as an address holds only digits and dots.
    if (event.change == DeviceChange::kChanged)
        text += " from " + std::string(event.previous_ip.begin(), event.previous_ip.end());
    return text;
}

// A device is gone in the third search in a row that misses it: listed in search 1 and missed in
// 2, 3 and 4, it is reported in 4 and not again in 5. Being listed starts the count anew, so
// missed in 2 and 3, back in 4 and missed in 5 gives no event. A MAC seen only as the rival in an
// IP conflict gives no event of its own, but it is remembered: it is not new when it later answers
// first, and it is reported gone after three searches without it.
const TrackCase kCases[] = {
    {"every device of the first search is new",
     {{{{1, "10.0.0.1"}, {2, "10.0.0.2"}}, {"new 1", "new 2"}}}},
    {"the same devices again: nothing", {{{{1, "10.0.0.1"}}, {"new 1"}}, {{{1, "10.0.0.1"}}, {}}}},
    {"a new address is a change with the previous one",
     {{{{1, "10.0.0.1"}}, {"new 1"}}, {{{1, "10.0.0.7"}}, {"changed 1 from 10.0.0.1"}}}},
    {"a new name is a change",
     {{{{1, "10.0.0.1", "Door"}}, {"new 1"}},
      {{{1, "10.0.0.1", "Gate"}}, {"changed 1 from 10.0.0.1"}}}},
    {"a new HTTP port is a change",
     {{{{1, "10.0.0.1", "Door", 80}}, {"new 1"}},
      {{{1, "10.0.0.1", "Door", 8080}}, {"changed 1 from 10.0.0.1"}}}},
    {"gone once missing from three searches, not before",
     {{{{1, "10.0.0.1"}, {2, "10.0.0.2"}}, {"new 1", "new 2"}},
      {{{2, "10.0.0.2"}}, {}},
      {{{2, "10.0.0.2"}}, {}},
      {{{2, "10.0.0.2"}}, {"gone 1"}},
      {{{2, "10.0.0.2"}}, {}}}},
    {"back within three searches: no event",
     {{{{1, "10.0.0.1"}}, {"new 1"}}, {{}, {}}, {{}, {}}, {{{1, "10.0.0.1"}}, {}}, {{}, {}}}},
    {"back within three searches at another address: a change",
     {{{{1, "10.0.0.1"}}, {"new 1"}}, {{}, {}}, {{{1, "10.0.0.5"}}, {"changed 1 from 10.0.0.1"}}}},
    {"back after it was gone: new again",
     {{{{1, "10.0.0.1"}}, {"new 1"}},
      {{}, {}},
      {{}, {}},
      {{}, {"gone 1"}},
      {{{1, "10.0.0.1"}}, {"new 1"}}}},
    {"one MAC at two addresses in one search: the first row only",
     {{{{1, "10.0.0.1"}, {1, "10.0.0.2"}}, {"new 1"}},
      {{{1, "10.0.0.2"}, {1, "10.0.0.1"}}, {"changed 1 from 10.0.0.1"}}}},
    {"an IP conflict whose devices take turns answering first: no event",
     {{{{1, "10.0.0.1"}, {2, "10.0.0.1"}}, {"new 1"}},
      {{{2, "10.0.0.1"}, {1, "10.0.0.1"}}, {}},
      {{{1, "10.0.0.1"}, {2, "10.0.0.1"}}, {}},
      {{{2, "10.0.0.1"}, {1, "10.0.0.1"}}, {}},
      {{{2, "10.0.0.1"}, {1, "10.0.0.1"}}, {}},
      {{{2, "10.0.0.1"}, {1, "10.0.0.1"}}, {}}}},
    {"a device that comes at a listed address and answers first: new",
     {{{{1, "10.0.0.1"}}, {"new 1"}},
      {{{2, "10.0.0.1"}, {1, "10.0.0.1"}}, {"new 2"}},
      {{{1, "10.0.0.1"}, {2, "10.0.0.1"}}, {}}}},
    {"a device of an IP conflict that stops answering: gone",
     {{{{1, "10.0.0.1"}, {2, "10.0.0.1"}}, {"new 1"}},
      {{{2, "10.0.0.1"}, {1, "10.0.0.1"}}, {}},
      {{{1, "10.0.0.1"}}, {}},
      {{{1, "10.0.0.1"}}, {}},
      {{{1, "10.0.0.1"}}, {"gone 2"}}}},
    {"new and changed in row order, then gone by MAC",
     {{{{5, "10.0.0.5"}, {3, "10.0.0.3"}, {4, "10.0.0.4"}}, {"new 5", "new 3", "new 4"}},
      {{{9, "10.0.0.9"}, {5, "10.0.0.6"}}, {"new 9", "changed 5 from 10.0.0.5"}},
      {{{9, "10.0.0.9"}, {5, "10.0.0.6"}}, {}},
      {{{9, "10.0.0.9"}, {5, "10.0.0.6"}}, {"gone 3", "gone 4"}}}},
};

// Names each case in test listings by what it shows, not by its bytes.
void PrintTo(const TrackCase& c, std::ostream* out) {
    *out << c.what;
}

// Holds no state; it only ties the parameter type to a suite name. The tracker is made in the test
// body, so no case sees another's devices.
class DeviceTrackerTable : public ::testing::TestWithParam<TrackCase> {};

TEST_P(DeviceTrackerTable, ReportsTheEvents) {
    const TrackCase& c = GetParam();
    DeviceTracker tracker;
    for (size_t i = 0; i < c.steps.size(); ++i) {
        std::vector<std::string> events;
        for (const DeviceEvent& event : tracker.Update(Table(c.steps[i].listed)))
            events.push_back(Describe(event));
        // Does not stop at a mismatch, so the later searches of the case are still compared;
        // searches are numbered from 1 in the message.
        EXPECT_EQ(events, c.steps[i].events) << c.what << ", search " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DeviceTrackerTable, ::testing::ValuesIn(kCases));

TEST(DeviceTracker, AGoneEventCarriesTheRowAsLastListed) {
    DeviceTracker tracker;
    tracker.Update(Table({{1, "10.0.0.1", "Door"}}));
    // Moves and renames the device, so that the row first seen and the row last listed can be told
    // apart below.
    tracker.Update(Table({{1, "10.0.0.2", "Gate"}}));
    std::vector<DeviceEvent> events;
    // Each round replaces the events, so only those of the last Update are left: the gone event
    // must come exactly there. The table that listed the device no longer exists by then, so the
    // event has to carry its own copy of the row.
    for (int i = 0; i < DeviceTracker::kSearchesUntilGone; ++i) events = tracker.Update(Table({}));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].device.row.texts[kColumnIp], L"10.0.0.2");
    EXPECT_EQ(events[0].device.row.texts[kColumnName], L"Gate");
    // Once reported gone the device is forgotten, which is why a later return counts as new.
    EXPECT_EQ(tracker.Size(), 0u);
}

}  // namespace
}  // namespace vorlisk
