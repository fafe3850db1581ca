// SPDX-License-Identifier: MIT
#pragma once
// The steps both forms of the assign command share: their options, the searches, sending one
// planned change, the segment question and how plans and rows are reported.
#include <optional>
#include <string>
#include <vector>

#include "cli/assignment_listing.h"
#include "cli/device_search.h"
#include "cli/options.h"
#include "core/discovery/address_plan.h"

namespace vorlisk::cli {

// Options common to both forms, read and checked.
struct AssignOptions {
    AssignSettings settings;
    ListingFormat format = ListingFormat::kTable;
    SearchSettings search;
    bool dry_run = false;
};

// Reads and checks the options both forms take; kExitOk, or the usage error's exit code.
int ReadAssignOptions(const ParsedOptions& options, AssignOptions& out);

// Reports a plan that may not be sent (nothing on kNone); the exit code for it.
int ReportVerdict(const PlanVerdict& verdict, const AssignSettings& settings);

// Names each address passed over on stderr.
void ReportPassedOver(const std::vector<SkippedAddress>& passed);

// The output row of a planned device; `confirmed` counts only for a device not skipped.
AssignmentRow RowOf(const PlannedAssignment& entry, std::optional<bool> confirmed);

// Writes a result to stdout at once.
void PrintResult(const std::string& text);

// One search; false, with the reason on stderr, when no interface could search.
bool SearchForAssign(const SearchSettings& settings, SearchOutcome& result);

// Sends the planned change; false, said on stderr, when no interface could send it.
bool SendChange(const PlannedAssignment& entry, const AssignSettings& settings);

// Asks the segment question once (`accepted` remembers the answer), when some planned address
// needs it; true when the plan may be sent.
bool SegmentAccepted(const ParsedOptions& options, const AddressPlan& plan,
                     const AssignSettings& settings, bool& accepted);

// assign --as-they-come.
int RunAsTheyCome(const ParsedOptions& options, const AssignOptions& assign);

}  // namespace vorlisk::cli
