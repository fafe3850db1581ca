// SPDX-License-Identifier: MIT
#include "cli/assign_steps.h"

#include <cstdio>

#include "cli/address_options.h"
#include "core/discovery/dotted_address.h"
#include "core/discovery/ip_change.h"

namespace vorlisk::cli {
namespace {

// The steps of an assign run, from its options to its result lines. ReadAssignOptions fills the
// settings that the later steps take; a plan then passes ReportVerdict and SegmentAccepted before
// SendChange sends an entry, and SearchForAssign looks at the network. Results go to stdout
// through PrintResult, complaints to stderr. Functions returning int give an exit code, where
// kExitOk means carry on.
constexpr long long kDefaultUntilIdleMs = 300;

}  // namespace

int ReadAssignOptions(const ParsedOptions& options, AssignOptions& out) {
    if (!options.Has("start"))
        return UsageError("assign", "--start A is required");
    std::string error;
    AssignSettings& settings = out.settings;
    if (!ReadAddressOption(options, "start", 0, settings.start, error) ||
        !ReadAddressOption(options, "mask", 0xFFFFFF00u, settings.mask, error) ||
        !ReadAddressOption(options, "gateway", 0, settings.gateway, error) ||
        !ReadAddressOption(options, "dns", 0, settings.dns, error))
        return UsageError("assign", error);
    // Runs once all four addresses are in, since it works on the whole settings; the step is set
    // afterwards.
    settings = WithAssignDefaults(settings);
    const auto step = ParseNumber(options.Value("step").value_or("1"), 1, 1 << 24);
    if (!step)
        return UsageError("assign", "--step needs a number from 1 to 16777216");
    settings.step = static_cast<uint32_t>(*step);
    const auto format = ParseListingFormat(options.Value("format").value_or("table"));
    if (!format)
        return UsageError("assign", "--format must be table, json or csv");
    out.format = *format;
    const auto search = ParseSearchSettings("assign", options, kDefaultUntilIdleMs);
    if (!search)
        return kExitUsage;
    out.search = *search;
    out.dry_run = options.Has("dry-run");
    return kExitOk;
}

// Bad addresses end in kExitUsage, as other options would cure them; a check that could not be
// made ends in kExitFailure.
int ReportVerdict(const PlanVerdict& verdict, const AssignSettings& settings) {
    const std::string address = FormatDottedAddress(verdict.address);
    switch (verdict.problem) {
        case PlanProblem::kNone:
            return kExitOk;
        case PlanProblem::kOutsideSubnet:
            std::fprintf(stderr,
                         "vorlisk-cli assign: %s lies outside the subnet of %s with mask %s: "
                         "nothing sent\n",
                         address.c_str(), FormatDottedAddress(settings.start).c_str(),
                         FormatDottedAddress(settings.mask).c_str());
            return kExitUsage;
        case PlanProblem::kRefused:
            std::fprintf(stderr, "vorlisk-cli assign: planned address %s refused: nothing sent\n",
                         address.c_str());
            ReportBrokenRule(verdict.broken);
            return kExitUsage;
        case PlanProblem::kNotChecked:
            std::fprintf(stderr,
                         "vorlisk-cli assign: the addresses could not be checked: %s; nothing "
                         "sent\n",
                         verdict.reason.c_str());
            return kExitFailure;
    }
    // Reached only by a value outside the enumerators.
    return kExitFailure;
}

void ReportPassedOver(const std::vector<SkippedAddress>& passed) {
    for (const SkippedAddress& skipped : passed)
        std::fprintf(stderr, "vorlisk-cli assign: %s passed over: %s\n",
                     FormatDottedAddress(skipped.address).c_str(), DescribePassedOver(skipped.why));
}

// Unknown parts stay unset in the row: a MAC of 0, an empty old address, a new address of 0. A
// skipped target carries its reason and drops `confirmed`, whatever was passed.
AssignmentRow RowOf(const PlannedAssignment& entry, std::optional<bool> confirmed) {
    AssignmentRow row;
    const PlanTarget& target = entry.target;
    if (target.mac != 0)
        row.mac = MacText(target.mac);
    if (!target.old_ip.empty())
        row.old_ip = target.old_ip;
    if (entry.new_ip != 0)
        row.new_ip = FormatDottedAddress(entry.new_ip);
    if (target.skip != TargetSkip::kNone)
        row.skipped_reason = DescribeTargetSkip(target);
    else
        row.confirmed = confirmed;
    return row;
}

void PrintResult(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    // Flushed at once, so that a program reading through a pipe sees each line when it is made.
    std::fflush(stdout);
}

// Overwrites `result` even on failure, so pointers into its former table must not be used after
// the call. A search that found no device still returns true.
bool SearchForAssign(const SearchSettings& settings, SearchOutcome& result) {
    result = SearchForDevices(settings);
    if (!result.searched)
        std::fprintf(stderr, "vorlisk-cli assign: no usable IPv4 interface to search from\n");
    return result.searched;
}

bool SendChange(const PlannedAssignment& entry, const AssignSettings& settings) {
    ModifySettings modify = ModifyOf(entry, settings);
    CheckAndCompleteModify(modify, true);
    InterfaceSocketSet sockets;
    SendModifyRequests(sockets, modify);
    // Counted after sending: true means at least one socket was live, not that the device took the
    // change. Only a later search can show that.
    if (sockets.LiveCount() > 0)
        return true;
    std::fprintf(stderr, "vorlisk-cli assign: no local IPv4 address to send from\n");
    return false;
}

// `accepted` belongs to the caller and carries a yes over to later plans, so the operator is asked
// once. A plan that needs no question passes without setting it, and a later plan can still ask.
bool SegmentAccepted(const ParsedOptions& options, const AddressPlan& plan,
                     const AssignSettings& settings, bool& accepted) {
    if (accepted || !PlanNeedsSegmentQuestion(plan, settings))
        return true;
    accepted = AcceptSegmentWarning(options);
    return accepted;
}

}  // namespace vorlisk::cli
