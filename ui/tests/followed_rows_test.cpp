// SPDX-License-Identifier: MIT
// A followed list's rows from search to search: new ones marked for a few refreshes, those
// that stopped answering kept and marked until they answer again, changes in place.
#include "ui/followed_rows.h"

#include <gtest/gtest.h>

#include "ui/tests/refresh_fixture.h"

namespace vorlisk::ui {
namespace {

using test::Seen;

// What one refresh search lists, then the rows after it: one mark letter per row (see
// MarksOf) and each row's IP text, in arrival order.
struct Step {
    // Each search gives the complete answer, not a difference: a device left out of `listed` has
    // missed that search.
    std::vector<Seen> listed;
    std::string marks;
    std::vector<std::wstring> ips;
};

// Each case runs on a table and a FollowedRows of its own, so the counts of refreshes and misses
// start afresh.
struct FollowCase {
    const char* what;
    std::vector<Seen> adopted;  // the operator's search
    std::vector<Step> steps;
    // Left empty, the names are not compared. The conflict cases need them because two devices at
    // one address show the same IP text, and the name alone tells which one holds the row.
    std::vector<std::wstring> names = {};  // each row's name after the last step, when given
};

// The marks follow counts. A new device reads N at its first and second refresh and - at the
// third; a missing one reads - for two searches and D from the third on. Two devices at one
// address share one row, so those cases have a single mark. There the row stays answering as long
// as either device does, but its texts change hands after its own device has been gone, as the
// name Twin shows after three searches without Lobby. Lobby then returns as a second row marked N.
const FollowCase kCases[] = {
    {"the adopted rows are not new",
     {{1, "10.0.0.1"}, {2, "10.0.0.2"}},
     {{{{1, "10.0.0.1"}, {2, "10.0.0.2"}}, "--", {L"10.0.0.1", L"10.0.0.2"}}}},
    {"a new device is marked for two refreshes, at the bottom",
     {{1, "10.0.0.1"}},
     {{{{1, "10.0.0.1"}, {3, "10.0.0.3"}}, "-N", {L"10.0.0.1", L"10.0.0.3"}},
      {{{1, "10.0.0.1"}, {3, "10.0.0.3"}}, "-N", {L"10.0.0.1", L"10.0.0.3"}},
      {{{1, "10.0.0.1"}, {3, "10.0.0.3"}}, "--", {L"10.0.0.1", L"10.0.0.3"}}}},
    {"not answering three searches dims the row, which stays",
     {{1, "10.0.0.1"}, {2, "10.0.0.2"}},
     {{{{1, "10.0.0.1"}}, "--", {L"10.0.0.1", L"10.0.0.2"}},
      {{{1, "10.0.0.1"}}, "--", {L"10.0.0.1", L"10.0.0.2"}},
      {{{1, "10.0.0.1"}}, "-D", {L"10.0.0.1", L"10.0.0.2"}},
      {{{1, "10.0.0.1"}}, "-D", {L"10.0.0.1", L"10.0.0.2"}}}},
    {"answering again undims the row in place, at its new address",
     {{1, "10.0.0.1"}, {2, "10.0.0.2"}},
     {{{{1, "10.0.0.1"}}, "--", {L"10.0.0.1", L"10.0.0.2"}},
      {{{1, "10.0.0.1"}}, "--", {L"10.0.0.1", L"10.0.0.2"}},
      {{{1, "10.0.0.1"}}, "-D", {L"10.0.0.1", L"10.0.0.2"}},
      {{{1, "10.0.0.1"}, {2, "10.0.0.9"}}, "--", {L"10.0.0.1", L"10.0.0.9"}}}},
    {"in an IP conflict whichever device answers first, the row stays one and answering",
     {{1, "10.0.0.1"}, {4, "10.0.0.1"}},
     {{{{4, "10.0.0.1"}, {1, "10.0.0.1"}}, "-", {L"10.0.0.1"}},
      {{{4, "10.0.0.1"}, {1, "10.0.0.1"}}, "-", {L"10.0.0.1"}},
      {{{4, "10.0.0.1"}, {1, "10.0.0.1"}}, "-", {L"10.0.0.1"}},
      {{{1, "10.0.0.1"}, {4, "10.0.0.1"}}, "-", {L"10.0.0.1"}},
      {{{1, "10.0.0.1"}, {4, "10.0.0.1"}}, "-", {L"10.0.0.1"}},
      {{{1, "10.0.0.1"}, {4, "10.0.0.1"}}, "-", {L"10.0.0.1"}},
      {{{1, "10.0.0.1"}, {4, "10.0.0.1"}}, "-", {L"10.0.0.1"}}}},
    {"in an IP conflict the row stays on its own device's texts",
     {{1, "10.0.0.1", "Lobby"}, {4, "10.0.0.1", "Twin"}},
     {{{{4, "10.0.0.1", "Twin"}, {1, "10.0.0.1", "Lobby"}}, "-", {L"10.0.0.1"}}},
     {L"Lobby"}},
    {"in an IP conflict the other device takes the row over once the row's own is gone",
     {{1, "10.0.0.1", "Lobby"}, {4, "10.0.0.1", "Twin"}},
     {{{{4, "10.0.0.1", "Twin"}}, "-", {L"10.0.0.1"}},
      {{{4, "10.0.0.1", "Twin"}}, "-", {L"10.0.0.1"}},
      {{{4, "10.0.0.1", "Twin"}}, "-", {L"10.0.0.1"}}},
     {L"Twin"}},
    {"the other device that held the row by turns takes it over once the row's own is gone",
     {{1, "10.0.0.1", "Lobby"}, {4, "10.0.0.1", "Twin"}},
     {{{{4, "10.0.0.1", "Twin"}, {1, "10.0.0.1", "Lobby"}}, "-", {L"10.0.0.1"}},
      {{{4, "10.0.0.1", "Twin"}}, "-", {L"10.0.0.1"}},
      {{{4, "10.0.0.1", "Twin"}}, "-", {L"10.0.0.1"}},
      {{{4, "10.0.0.1", "Twin"}}, "-", {L"10.0.0.1"}}},
     {L"Twin"}},
    {"the device whose row the other took over comes back as a new row",
     {{1, "10.0.0.1", "Lobby"}, {4, "10.0.0.1", "Twin"}},
     {{{{4, "10.0.0.1", "Twin"}}, "-", {L"10.0.0.1"}},
      {{{4, "10.0.0.1", "Twin"}}, "-", {L"10.0.0.1"}},
      {{{4, "10.0.0.1", "Twin"}}, "-", {L"10.0.0.1"}},
      {{{4, "10.0.0.1", "Twin"}, {1, "10.0.0.5", "Lobby"}}, "-N", {L"10.0.0.1", L"10.0.0.5"}}},
     {L"Twin", L"Lobby"}},
    {"a new address changes the row in place, no new row",
     {{1, "10.0.0.1"}, {2, "10.0.0.2"}},
     {{{{2, "10.0.0.2"}, {1, "10.0.0.7"}}, "--", {L"10.0.0.7", L"10.0.0.2"}}}},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FollowCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const FollowCase& c, std::ostream* out) {
    *out << c.what;
}

class FollowedRowsTable : public ::testing::TestWithParam<FollowCase> {};

TEST_P(FollowedRowsTable, MarksAndKeepsTheRows) {
    const FollowCase& c = GetParam();
    DeviceTable table("UTF-8");
    test::ListInto(table, c.adopted);
    std::vector<const ListedDevice*> listed;
    for (const ListedDevice& device : table.Devices()) listed.push_back(&device);
    FollowedRows followed;
    // The rows are read later through the pointers Adopt returns, not through `listed`. They are
    // kept across every refresh, so a change in place must show up behind the same pointer.
    std::vector<const ListedDevice*> rows = followed.Adopt(listed, table);
    for (size_t i = 0; i < c.steps.size(); ++i) {
        // The table takes in the new search before Apply compares it with the followed rows; the
        // other way round, Apply would count the previous search again.
        test::ListInto(table, c.steps[i].listed);
        const FollowedRows::Changes changes = followed.Apply(table);
        // Arrivals go at the end and nothing is removed, which keeps a row's index here equal to
        // the arrival number that Mark expects.
        rows.insert(rows.end(), changes.arrived.begin(), changes.arrived.end());
        std::string marks;
        std::vector<std::wstring> ips;
        for (size_t arrival = 0; arrival < rows.size(); ++arrival) {
            const RowMark mark = followed.Mark(arrival);
            marks += mark == RowMark::kNew ? 'N' : mark == RowMark::kNotAnswering ? 'D' : '-';
            ips.push_back(rows[arrival]->row.texts[kColumnIp]);
        }
        // A mismatch does not stop the loop, so one run shows how the marks develop over the later
        // refreshes as well. The refresh number in the message starts at 1.
        EXPECT_EQ(marks, c.steps[i].marks) << c.what << ", refresh " << i + 1;
        EXPECT_EQ(ips, c.steps[i].ips) << c.what << ", refresh " << i + 1;
    }
    if (c.names.empty())
        return;
    std::vector<std::wstring> names;
    for (const ListedDevice* row : rows) names.push_back(row->row.texts[kColumnName]);
    EXPECT_EQ(names, c.names) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, FollowedRowsTable, ::testing::ValuesIn(kCases));

TEST(FollowedRows, SaysWhatToDrawAgainAndCountsThoseNotAnswering) {
    DeviceTable table("UTF-8");
    test::ListInto(table, {{1, "10.0.0.1"}, {2, "10.0.0.2"}});
    std::vector<const ListedDevice*> listed;
    for (const ListedDevice& device : table.Devices()) listed.push_back(&device);
    FollowedRows followed;
    followed.Adopt(listed, table);
    test::ListInto(table, {{2, "10.0.0.2", "Gate"}});
    FollowedRows::Changes changes = followed.Apply(table);
    EXPECT_TRUE(changes.texts_changed);
    // Row 1 is redrawn for its new name. Row 0 has missed its first search, which does not change
    // how it looks, so it is not in the list.
    EXPECT_EQ(changes.redrawn, std::vector<size_t>{1});
    // Applying the unchanged table again stands for another search with the same answers. This is
    // the second miss of row 0 and the next call the third, which dims it. The name Gate is
    // already in place by then, so that last call reports row 0 alone and no changed texts.
    followed.Apply(table);
    changes = followed.Apply(table);
    EXPECT_FALSE(changes.texts_changed);
    EXPECT_EQ(changes.redrawn, std::vector<size_t>{0});
    EXPECT_EQ(followed.NotAnswering(), 1u);
}

TEST(FollowedRows, AConflictAtAHeldRowIsDrawnAgain) {
    DeviceTable table("UTF-8");
    test::ListInto(table, {{1, "10.0.0.1"}});
    std::vector<const ListedDevice*> listed{&table.Devices()[0]};
    FollowedRows followed;
    const std::vector<const ListedDevice*> rows = followed.Adopt(listed, table);
    test::ListInto(table, {{1, "10.0.0.1"}, {4, "10.0.0.1"}});
    const FollowedRows::Changes changes = followed.Apply(table);
    // Device 1 still answers and its texts are the same, yet the second MAC at its address is
    // reason enough to redraw. The count is read through the pointer from Adopt, so the row was
    // updated in place.
    EXPECT_EQ(changes.redrawn, std::vector<size_t>{0});
    EXPECT_EQ(rows[0]->other_mac_count, 1u);
}

}  // namespace
}  // namespace vorlisk::ui
