// SPDX-License-Identifier: MIT
#pragma once
// The assign command's rows (device, old address, new address, why it was skipped, whether
// it answers at the new one) as a table, JSON or CSV; row by row for assignments as they come.
#include <optional>
#include <span>
#include <string>

#include "core/listing/device_listing.h"

namespace vorlisk::cli {

struct AssignmentRow {
    std::optional<std::wstring> mac;     // unknown for an address nothing answers at
    std::optional<std::wstring> old_ip;  // unknown for a MAC nothing answers with
    std::optional<std::string> new_ip;   // none for a skipped device
    std::optional<std::string> skipped_reason;
    std::optional<bool> confirmed;  // not asked in a dry run or for a skipped device
};

// The whole plan or result: the table with a header, a JSON array, CSV with a header.
std::string FormatAssignments(std::span<const AssignmentRow> rows, ListingFormat format);

// Row by row: the header (empty for JSON), then one line per row (a JSON object per line).
std::string AssignmentHeader(ListingFormat format);
std::string AssignmentLine(const AssignmentRow& row, ListingFormat format);

}  // namespace vorlisk::cli
