// SPDX-License-Identifier: MIT
#include "cli/assignment_listing.h"

#include <gtest/gtest.h>

namespace vorlisk::cli {
namespace {

// The members are, in order, the MAC, the old address, the new address, the reason for skipping
// and whether the change was confirmed.
const AssignmentRow kDone{L"00:1A:2B:3C:4D:01", L"10.0.0.20", "10.0.0.30", std::nullopt, true};
// Has a new address but no answer on confirmation yet. The empty optional must stay distinct from
// false, so JSON shows it as null.
const AssignmentRow kPlanned{L"00:1A:2B:3C:4D:02", L"10.0.0.21", "10.0.0.31", std::nullopt,
                             std::nullopt};
const AssignmentRow kNotFound{std::nullopt, L"10.0.0.99", std::nullopt, "not found", std::nullopt};
// Texts a device could send to mislead: a cell starting with '=' is read as a formula by
// spreadsheets, and U+202E reverses the order in which the following characters are displayed.
const AssignmentRow kHostile{L"=1+1", L"10.0.0.22\u202E", std::nullopt,
                             "IP conflict: 2 devices answer at 10.0.0.22", std::nullopt};

// Pins the exact text, since scripts depend on key names and order. Every key appears in every
// row, with null for a missing value, so a reader never has to test whether a key exists.
TEST(FormatAssignments, JsonKeysAndNulls) {
    const AssignmentRow rows[] = {kDone, kPlanned, kNotFound};
    EXPECT_EQ(FormatAssignments(rows, ListingFormat::kJson),
              "[\n"
              "  {\"mac\": \"00:1A:2B:3C:4D:01\", \"old_ip\": \"10.0.0.20\", \"new_ip\": "
              "\"10.0.0.30\", \"skipped_reason\": null, \"confirmed\": true},\n"
              "  {\"mac\": \"00:1A:2B:3C:4D:02\", \"old_ip\": \"10.0.0.21\", \"new_ip\": "
              "\"10.0.0.31\", \"skipped_reason\": null, \"confirmed\": null},\n"
              "  {\"mac\": null, \"old_ip\": \"10.0.0.99\", \"new_ip\": null, "
              "\"skipped_reason\": \"not found\", \"confirmed\": null}\n"
              "]\n");
    // No rows must still give a valid JSON document, an empty array.
    EXPECT_EQ(FormatAssignments({}, ListingFormat::kJson), "[]\n");
}

// The leading apostrophe makes a spreadsheet treat =1+1 as text, and the override character comes
// out as a visible escape. Missing values become empty cells: the hostile row ends in a comma
// because its confirmation is unset.
TEST(FormatAssignments, CsvWithHeaderAndDefusedCells) {
    const AssignmentRow rows[] = {kDone, kHostile};
    EXPECT_EQ(FormatAssignments(rows, ListingFormat::kCsv),
              "mac,old_ip,new_ip,skipped_reason,confirmed\n"
              "00:1A:2B:3C:4D:01,10.0.0.20,10.0.0.30,,true\n"
              "'=1+1,10.0.0.22\\u{202E},,IP conflict: 2 devices answer at 10.0.0.22,\n");
}

// The MAC column is 17 characters plus a gap of two, and address columns have room for 15, the
// longest dotted IPv4 address. The last column isn't padded, so lines carry no trailing spaces.
TEST(FormatAssignments, TableLinesUpAndShowsGapsAsDashes) {
    const AssignmentRow rows[] = {kDone, kNotFound};
    const std::string table = FormatAssignments(rows, ListingFormat::kTable);
    EXPECT_EQ(table,
              "MAC                Old IP           New IP           Confirmed  Skipped\n"
              "00:1A:2B:3C:4D:01  10.0.0.20        10.0.0.30        yes        -\n"
              "-                  10.0.0.99        -                -          not found\n");
}

// The line-by-line form has no enclosing array, so JSON needs no header and each line can be
// parsed by itself.
TEST(AssignmentLine, OneJsonObjectPerLineWithoutHeader) {
    EXPECT_EQ(AssignmentHeader(ListingFormat::kJson), "");
    const std::string line = AssignmentLine(kDone, ListingFormat::kJson);
    // The first line feed is also the last character, which proves there is exactly one and that
    // it ends the line.
    EXPECT_EQ(line.find('\n'), line.size() - 1);
    // rfind with position 0 can match only at the start, so this is a "starts with" test; it also
    // rules out the indent that FormatAssignments puts before each row.
    EXPECT_EQ(line.rfind("{\"mac\": ", 0), 0u);
    EXPECT_EQ(AssignmentLine(kDone, ListingFormat::kCsv),
              "00:1A:2B:3C:4D:01,10.0.0.20,10.0.0.30,,true\n");
}

}  // namespace
}  // namespace vorlisk::cli
