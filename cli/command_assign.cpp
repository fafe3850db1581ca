// SPDX-License-Identifier: MIT
#include <atomic>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "cli/address_options.h"
#include "cli/assignment_listing.h"
#include "cli/commands.h"
#include "cli/device_search.h"
#include "cli/options.h"
#include "cli/settings.h"
#include "core/discovery/address_plan.h"
#include "core/discovery/dotted_address.h"
#include "core/discovery/interface_networks.h"
#include "core/platform/interrupts.h"
#include "core/platform/text_codec.h"
#include "core/platform/wait.h"
#include "core/platform/wake_event.h"
#include "core/probe/address_check.h"

namespace vorlisk::cli {
namespace {

constexpr OptionSpec kOptions[] = {
    {"start", true},   {"step", true},           {"mask", true},          {"gateway", true},
    {"dns", true},     {"dry-run", false},       {"yes", false},          {"format", true},
    {"wait-ms", true}, {"until-idle", true},     {"as-they-come", false}, {"factory-ip", true},
    {"count", true},   {"device-encoding", true}};

constexpr const char* kDefaultUntilIdle = "300";
// Between two searches that found nothing to do while devices are assigned as they come.
constexpr std::chrono::milliseconds kRoundPause{1000};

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

// Options common to both forms, read and checked.
struct AssignOptions {
    AssignSettings settings;
    ListingFormat format = ListingFormat::kTable;
    SearchRequest search;
    bool dry_run = false;
};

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
    settings = WithAssignDefaults(settings);
    const auto step = ParseNumber(options.Value("step").value_or("1"), 1, 1 << 24);
    if (!step)
        return UsageError("assign", "--step needs a number from 1 to 16777216");
    settings.step = static_cast<uint32_t>(*step);
    const auto format = ParseListingFormat(options.Value("format").value_or("table"));
    if (!format)
        return UsageError("assign", "--format must be table, json or csv");
    out.format = *format;
    const auto wait_ms = ParseNumber(options.Value("wait-ms").value_or("2000"), 0, 3600000);
    if (!wait_ms)
        return UsageError("assign", "--wait-ms needs a number of milliseconds");
    const auto idle_ms =
        ParseNumber(options.Value("until-idle").value_or(kDefaultUntilIdle), 1, 3600000);
    if (!idle_ms)
        return UsageError("assign", "--until-idle needs a number of milliseconds");
    if (std::string encoding_error = DeviceEncodingError(options); !encoding_error.empty())
        return UsageError("assign", encoding_error);
    out.search.wait = std::chrono::milliseconds(*wait_ms);
    out.search.until_idle = std::chrono::milliseconds(*idle_ms);
    out.search.encoding = DeviceEncoding(options);
    out.dry_run = options.Has("dry-run");
    return kExitOk;
}

// Reports a plan that may not be sent; the exit code for it.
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
    return kExitFailure;
}

void ReportPassedOver(const std::vector<SkippedAddress>& passed) {
    for (const SkippedAddress& skipped : passed)
        std::fprintf(stderr, "vorlisk-cli assign: %s passed over: %s\n",
                     FormatDottedAddress(skipped.address).c_str(), DescribePassedOver(skipped.why));
}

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

void Print(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

// One search; false, with the reason on stderr, when no interface could search.
bool Search(const SearchRequest& request, SearchOutcome& outcome) {
    outcome = RunDeviceSearch(request);
    if (!outcome.searched)
        std::fprintf(stderr, "vorlisk-cli assign: no usable IPv4 interface to search from\n");
    return outcome.searched;
}

// Sends the planned change; false, said on stderr, when no interface could send it.
bool SendChange(const PlannedAssignment& entry, const AssignSettings& settings) {
    ModifySettings modify = ModifyOf(entry, settings);
    CheckAndCompleteModify(modify, true);
    InterfaceSocketSet sockets;
    SendModifyRequests(sockets, modify);
    if (sockets.LiveCount() > 0)
        return true;
    std::fprintf(stderr, "vorlisk-cli assign: no local IPv4 address to send from\n");
    return false;
}

// Asks the segment question once, when some planned address needs it.
bool SegmentAccepted(const ParsedOptions& options, const AddressPlan& plan,
                     const AssignSettings& settings, bool& accepted) {
    if (accepted || !PlanNeedsSegmentQuestion(plan, settings))
        return true;
    accepted = AcceptSegmentWarning(options);
    return accepted;
}

int RunPlan(const ParsedOptions& options, const AssignOptions& assign) {
    std::vector<TargetName> names;
    for (const std::string& text : options.positionals) {
        auto name = ParseTargetName(text);
        if (!name)
            return UsageError("assign", "a TARGET is an IPv4 address or a MAC: '" + text + "'");
        names.push_back(std::move(*name));
    }
    if (int refused =
            ReportVerdict(CheckPlanAddresses(assign.settings, names.size()), assign.settings);
        refused != kExitOk)
        return refused;

    SearchOutcome found;
    if (!Search(assign.search, found))
        return kExitFailure;
    const std::vector<const ListedDevice*> rows = RowsOf(found.table);
    const AddressPlan plan =
        BuildAddressPlan(ResolveTargets(names, rows), assign.settings,
                         ListedOrOwn(rows, InterfaceNetworks::Current()), ProbingAddressCheck());
    ReportPassedOver(plan.passed);
    if (int refused = ReportVerdict(plan.verdict, assign.settings); refused != kExitOk)
        return refused;

    bool skipped = false;
    for (const PlannedAssignment& entry : plan.entries)
        if (entry.target.skip != TargetSkip::kNone) {
            skipped = true;
            std::fprintf(stderr, "vorlisk-cli assign: %s skipped: %s\n", entry.target.given.c_str(),
                         DescribeTargetSkip(entry.target).c_str());
        }
    std::vector<AssignmentRow> result;
    if (assign.dry_run) {
        for (const PlannedAssignment& entry : plan.entries)
            result.push_back(RowOf(entry, std::nullopt));
        Print(FormatAssignments(result, assign.format));
        return skipped ? kExitFailure : kExitOk;
    }
    bool accepted = false;
    if (!SegmentAccepted(options, plan, assign.settings, accepted))
        return kExitFailure;

    bool sent_any = false;
    for (const PlannedAssignment& entry : plan.entries) {
        if (entry.new_ip == 0)
            continue;
        if (!SendChange(entry, assign.settings))
            return kExitFailure;
        sent_any = true;
    }
    SearchOutcome after;
    const bool confirmable = sent_any && Search(assign.search, after);
    const std::vector<const ListedDevice*> after_rows = RowsOf(after.table);
    bool all_confirmed = true;
    for (const PlannedAssignment& entry : plan.entries) {
        const bool confirmed = confirmable && AnswersAt(after_rows, entry.target.mac, entry.new_ip);
        if (entry.new_ip != 0 && !confirmed)
            all_confirmed = false;
        result.push_back(RowOf(entry, confirmed));
    }
    Print(FormatAssignments(result, assign.format));
    return skipped || !all_confirmed ? kExitFailure : kExitOk;
}

// The signal that asked to stop, 0 while none did.
std::atomic<int> g_interrupt{0};

// Devices at the factory address, one at a time, until Ctrl-C or `count` of them.
class AsTheyCome {
  public:
    AsTheyCome(const ParsedOptions& options, const AssignOptions& assign, uint32_t factory_ip,
               size_t count)
        : options_(options),
          assign_(assign),
          factory_ip_(factory_ip),
          count_(count),
          next_(assign.settings.start) {}

    int Run() {
        InterruptCatcher catcher(g_interrupt, &wake_);
        Print(AssignmentHeader(assign_.format));
        SearchOutcome found;
        if (!Search(assign_.search, found))
            return kExitFailure;
        while (!Interrupted() && (count_ == 0 || assigned_ < count_)) {
            const std::vector<const ListedDevice*> rows = RowsOf(found.table);
            const FactoryAddressState at_factory = DevicesAtAddress(rows, factory_ip_);
            if (at_factory.macs == 1 && handled_.count(at_factory.mac) == 0) {
                if (int stopped = Assign(rows, found); stopped != kExitOk)
                    return stopped;
                continue;
            }
            ReportWaiting(at_factory);
            if (WaitReadable(wake_.Handle(), kRoundPause) == WaitResult::kReady || Interrupted())
                break;
            if (!Search(assign_.search, found))
                return kExitFailure;
        }
        return all_confirmed_ ? kExitOk : kExitFailure;
    }

  private:
    static bool Interrupted() { return g_interrupt.load() != 0; }

    // Gives the one device at the factory address the next address; `found` becomes the
    // search that confirms it, which also shows whether the next device is there.
    int Assign(const std::vector<const ListedDevice*>& rows, SearchOutcome& found) {
        const ListedDevice* device = nullptr;
        for (const ListedDevice* row : rows)
            if (ParseStrictDottedAddress(ToUtf8(row->row.texts[kColumnIp])) == factory_ip_)
                device = row;
        const AddressPlan plan = BuildAddressPlan({TargetOfRow(*device)}, assign_.settings,
                                                  ListedOrOwn(rows, InterfaceNetworks::Current()),
                                                  ProbingAddressCheck(), next_);
        ReportPassedOver(plan.passed);
        if (int refused = ReportVerdict(plan.verdict, assign_.settings); refused != kExitOk)
            return refused;
        if (!SegmentAccepted(options_, plan, assign_.settings, segment_accepted_))
            return kExitFailure;
        const PlannedAssignment& entry = plan.entries.front();
        if (!SendChange(entry, assign_.settings))
            return kExitFailure;
        handled_.insert(entry.target.mac);
        next_ = entry.new_ip + assign_.settings.step;
        ++assigned_;
        if (!Search(assign_.search, found))
            return kExitFailure;
        const bool confirmed = AnswersAt(RowsOf(found.table), entry.target.mac, entry.new_ip);
        all_confirmed_ = all_confirmed_ && confirmed;
        Print(AssignmentLine(RowOf(entry, confirmed), assign_.format));
        return kExitOk;
    }

    // Says once per change what keeps the next assignment from starting.
    void ReportWaiting(const FactoryAddressState& at_factory) {
        const std::string address = FormatDottedAddress(factory_ip_);
        std::string message;
        if (at_factory.macs > 1)
            message = std::to_string(at_factory.macs) + " devices answer at " + address +
                      ": connect one at a time";
        else if (at_factory.macs == 1)
            message = ToUtf8(MacText(at_factory.mac)) + " still answers at " + address +
                      " after its change";
        if (message != last_message_ && !message.empty())
            std::fprintf(stderr, "vorlisk-cli assign: %s\n", message.c_str());
        last_message_ = message;
    }

    const ParsedOptions& options_;
    const AssignOptions& assign_;
    uint32_t factory_ip_;
    size_t count_;  // 0: until Ctrl-C
    uint32_t next_;
    size_t assigned_ = 0;
    bool all_confirmed_ = true;
    bool segment_accepted_ = false;
    std::set<uint64_t> handled_;
    std::string last_message_;
    WakeEvent wake_;
};

int RunAsTheyCome(const ParsedOptions& options, const AssignOptions& assign) {
    if (!options.positionals.empty())
        return UsageError("assign", "--as-they-come takes no TARGET");
    if (assign.dry_run)
        return UsageError("assign", "--dry-run has no plan to print with --as-they-come");
    uint32_t factory_ip = 0;
    std::string error;
    if (!options.Has("factory-ip"))
        return UsageError("assign", "--as-they-come needs --factory-ip F");
    if (!ReadAddressOption(options, "factory-ip", 0, factory_ip, error))
        return UsageError("assign", error);
    const auto count = ParseNumber(options.Value("count").value_or("0"), 0, 1 << 24);
    if (!count || (options.Has("count") && *count == 0))
        return UsageError("assign", "--count needs a number of devices (1 or more)");
    if (int refused = ReportVerdict(
            CheckPlanAddresses(assign.settings, std::max<size_t>(*count, 1)), assign.settings);
        refused != kExitOk)
        return refused;
    return AsTheyCome(options, assign, factory_ip, static_cast<size_t>(*count)).Run();
}

}  // namespace

int RunAssign(CommandArgs args) {
    int exit_code = kExitOk;
    auto parsed = ParseCommandLine("assign", args, kOptions, PrintHelp, exit_code);
    if (!parsed)
        return exit_code;
    const ParsedOptions& options = *parsed;
    AssignOptions assign;
    if (int refused = ReadAssignOptions(options, assign); refused != kExitOk)
        return refused;
    if (options.Has("as-they-come"))
        return RunAsTheyCome(options, assign);
    if (options.Has("factory-ip") || options.Has("count"))
        return UsageError("assign", "--factory-ip and --count go with --as-they-come");
    if (options.positionals.empty())
        return UsageError("assign", "give at least one TARGET (an IP address or a MAC)");
    return RunPlan(options, assign);
}

}  // namespace vorlisk::cli
