// SPDX-License-Identifier: MIT
// vorlisk-cli assign: new addresses for many devices at once, from a start and a step.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/address_options.h"
#include "cli/assign_steps.h"
#include "cli/commands.h"
#include "cli/settings.h"
#include "core/discovery/interface_networks.h"
#include "core/probe/address_check.h"

namespace vorlisk::cli {
namespace {

// Plans new addresses for a list of targets and, unless it is a dry run, sends them and checks the
// result. RunAssign reads the options and hands over to RunAsTheyCome or RunPlan. RunPlan checks
// the addresses, searches, builds the plan and asks the segment question, and any of these steps
// can end the command before SendAndConfirm sends the first change. The plan's entries carry the
// state between the steps: a new_ip of 0 marks a device that gets no address, and whether a target
// was skipped is passed along to the exit code.
constexpr OptionSpec kOptions[] = {
    {"start", true},   {"step", true},           {"mask", true},          {"gateway", true},
    {"dns", true},     {"dry-run", false},       {"yes", false},          {"format", true},
    {"wait-ms", true}, {"until-idle", true},     {"as-they-come", false}, {"factory-ip", true},
    {"count", true},   {"device-encoding", true}};

void PrintHelp() {
    std::printf(
        "Usage: vorlisk-cli assign --start A [--step N] [--mask M] [--gateway G] [--dns D]\n"
        "                          [--dry-run] [--yes] [--format table|json|csv]\n"
        "                          [--wait-ms N] [--until-idle MS] TARGET...\n"
        "       vorlisk-cli assign --as-they-come --factory-ip F --start A [--count N] ...\n"
        "Gives many devices new addresses at once: A to the first TARGET, A + N to the next,\n"
        "and so on, passing over addresses that a search lists or that the address check\n"
        "(ping and ARP) finds taken. A TARGET is a device's current IP address or its MAC\n"
        "(00:1A:2B:3C:4D:5E); one search finds them first. A device in an IP conflict (several\n"
        "MACs answer at its address) is left out, since a request would reach all of them.\n"
        "Afterwards one search tells, per MAC, whether the device answers at its new address.\n\n"
        "  --start A        the first new address\n"
        "  --step N         between two new addresses (default 1)\n"
        "  --mask M         subnet mask sent to every device (default 255.255.255.0); every\n"
        "                   new address must lie in the start's subnet\n"
        "  --gateway G      default gateway (default: A with last octet 1)\n"
        "  --dns D          DNS server (default: A with last octet 1)\n"
        "  --dry-run        print the plan and send nothing\n"
        "  --yes            accept a gateway outside a new address's segment without asking\n"
        "  --format F       table (default), json or csv\n"
        "  --wait-ms N      how long each search collects replies at most (default 2000)\n"
        "  --until-idle MS  a search ends MS after the last new device (default 300)\n"
        "%s"
        "  --as-they-come   assign one device at a time: whenever exactly one MAC answers at\n"
        "                   the factory address F, it gets the next address and is confirmed\n"
        "                   there by its MAC; then the next device may be connected. Ends on\n"
        "                   Ctrl-C or after --count N devices; prints a line per device (JSON:\n"
        "                   an object per line)\n\n"
        "Keys (JSON and CSV): mac, old_ip, new_ip, skipped_reason, confirmed.\n"
        "Exit codes: 0 every device assigned and confirmed (or planned, with --dry-run),\n"
        "1 a target skipped or not confirmed, the segment warning declined, the address check\n"
        "could not run, 2 usage or a plan outside the subnet or refused by an address rule\n"
        "(nothing is sent then).\n",
        kDeviceEncodingHelp);
}

// Names each skipped target on stderr; true when there was one.
bool ReportSkippedTargets(const AddressPlan& plan) {
    // A skipped target doesn't stop the others from being planned and sent; the result only turns
    // the final exit code into a failure.
    bool skipped = false;
    for (const PlannedAssignment& entry : plan.entries)
        if (entry.target.skip != TargetSkip::kNone) {
            skipped = true;
            std::fprintf(stderr, "vorlisk-cli assign: %s skipped: %s\n", entry.target.given.c_str(),
                         DescribeTargetSkip(entry.target).c_str());
        }
    return skipped;
}

// Rows get no confirmed value because nothing was sent. The note about the segment question goes
// to stderr, so JSON or CSV on stdout stays parseable.
int PrintPlan(const AddressPlan& plan, const AssignOptions& assign, bool skipped) {
    std::vector<AssignmentRow> rows;
    for (const PlannedAssignment& entry : plan.entries) rows.push_back(RowOf(entry, std::nullopt));
    PrintResult(FormatAssignments(rows, assign.format));
    if (PlanNeedsSegmentQuestion(plan, assign.settings))
        std::fprintf(stderr, "vorlisk-cli assign: a real run asks first: %s\n",
                     kSegmentWarningMessage);
    return skipped ? kExitFailure : kExitOk;
}

// One request per planned device, then one search that confirms each by its MAC.
int SendAndConfirm(const AddressPlan& plan, const AssignOptions& assign, bool skipped) {
    bool sent_any = false;
    for (const PlannedAssignment& entry : plan.entries) {
        // No address was planned for this entry, so there is nothing to send; it still gets its
        // row below.
        if (entry.new_ip == 0)
            continue;
        // A change that can't be sent ends the command here, before the confirming search and
        // before any row is printed. SendChange has already given the reason on stderr.
        if (!SendChange(entry, assign.settings))
            return kExitFailure;
        sent_any = true;
    }
    SearchOutcome after;
    // When nothing was sent the search is left out, and when it can't run no device counts as
    // confirmed. Either way the rows are still printed.
    const bool confirmable = sent_any && SearchForAssign(assign.search, after);
    const std::vector<const ListedDevice*> after_rows = RowsOf(after.table);
    std::vector<AssignmentRow> rows;
    bool all_confirmed = true;
    for (const PlannedAssignment& entry : plan.entries) {
        const bool confirmed = confirmable && AnswersAt(after_rows, entry.target.mac, entry.new_ip);
        // Only entries with a new address count here; the skipped ones reach the exit code through
        // `skipped`. With three targets, one skipped and two confirmed, all_confirmed stays true
        // and the exit code is still 1.
        if (entry.new_ip != 0 && !confirmed)
            all_confirmed = false;
        rows.push_back(RowOf(entry, confirmed));
    }
    PrintResult(FormatAssignments(rows, assign.format));
    return skipped || !all_confirmed ? kExitFailure : kExitOk;
}

int RunPlan(const ParsedOptions& options, const AssignOptions& assign) {
    std::vector<TargetName> names;
    // All targets are parsed before the search, so a mistyped one is reported at once and nothing
    // has been sent.
    for (const std::string& text : options.positionals) {
        auto name = ParseTargetName(text);
        if (!name)
            return UsageError("assign", "a TARGET is an IPv4 address or a MAC: '" + text + "'");
        names.push_back(std::move(*name));
    }
    // This check needs only the settings and the number of targets, so a plan that can't work is
    // refused without waiting for a search.
    if (int refused =
            ReportVerdict(CheckPlanAddresses(assign.settings, names.size()), assign.settings);
        refused != kExitOk)
        return refused;

    SearchOutcome found;
    if (!SearchForAssign(assign.search, found))
        return kExitFailure;
    const std::vector<const ListedDevice*> rows = RowsOf(found.table);
    // Targets are matched against the search's rows. Two tests for taken addresses go in as well:
    // one built from those rows and this machine's own interfaces, and one that probes the
    // network, since a host that the search doesn't list can still hold an address.
    const AddressPlan plan =
        BuildAddressPlan(ResolveTargets(names, rows), assign.settings,
                         ListedOrOwn(rows, InterfaceNetworks::Current()), ProbingAddressCheck());
    ReportPassedOver(plan.passed);
    // The verdict is read again because passing over taken addresses moves later devices further
    // along: from .10 with step 1, a taken .11 gives the second device .12. Passed-over addresses
    // are named first, so a refusal can be understood from them.
    if (int refused = ReportVerdict(plan.verdict, assign.settings); refused != kExitOk)
        return refused;
    const bool skipped = ReportSkippedTargets(plan);
    if (assign.dry_run)
        return PrintPlan(plan, assign, skipped);
    bool accepted = false;
    // Asked before the first request goes out, so declining leaves every device as it was.
    if (!SegmentAccepted(options, plan, assign.settings, accepted))
        return kExitFailure;
    return SendAndConfirm(plan, assign, skipped);
}

}  // namespace

int RunAssign(CommandArgs args) {
    int exit_code = kExitOk;
    // When parsing yields no options, exit_code already holds what the command has to return.
    auto parsed = ParseCommandLine("assign", args, kOptions, PrintHelp, exit_code);
    if (!parsed)
        return exit_code;
    const ParsedOptions& options = *parsed;
    AssignOptions assign;
    if (int refused = ReadAssignOptions(options, assign); refused != kExitOk)
        return refused;
    if (options.Has("as-they-come"))
        return RunAsTheyCome(options, assign);
    // kOptions accepts these two for both forms, so without this check they would be silently
    // ignored when --as-they-come is missing.
    if (options.Has("factory-ip") || options.Has("count"))
        return UsageError("assign", "--factory-ip and --count go with --as-they-come");
    if (options.positionals.empty())
        return UsageError("assign", "give at least one TARGET (an IP address or a MAC)");
    return RunPlan(options, assign);
}

}  // namespace vorlisk::cli
