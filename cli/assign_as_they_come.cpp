// SPDX-License-Identifier: MIT
// assign --as-they-come: factory-default devices share one address, so they are given their
// addresses one at a time, each as it is connected.
#include <atomic>
#include <cstdio>

#include "cli/address_options.h"
#include "cli/assign_steps.h"
#include "core/discovery/as_they_come.h"
#include "core/discovery/dotted_address.h"
#include "core/discovery/interface_networks.h"
#include "core/platform/interrupts.h"
#include "core/platform/text_codec.h"
#include "core/platform/wait.h"
#include "core/platform/wake_event.h"
#include "core/probe/address_check.h"

namespace vorlisk::cli {
namespace {

// Between two searches that found nothing to do.
constexpr std::chrono::milliseconds kRoundPause{1000};

// The signal that asked to stop, 0 while none did.
std::atomic<int> g_interrupt{0};

// Devices at the factory address, one at a time, until Ctrl-C or `count` of them.
class AsTheyComeRun {
  public:
    AsTheyComeRun(const ParsedOptions& options, const AssignOptions& assign, uint32_t factory_ip,
                  size_t count)
        : options_(options),
          assign_(assign),
          factory_ip_(factory_ip),
          count_(count),
          queue_(assign.settings, factory_ip) {}

    int Run() {
        InterruptCatcher catcher(g_interrupt, &wake_);
        PrintResult(AssignmentHeader(assign_.format));
        SearchOutcome found;
        if (!SearchForAssign(assign_.search, found))
            return kExitFailure;
        while (!Interrupted() && (count_ == 0 || queue_.SentCount() < count_)) {
            const std::vector<const ListedDevice*> rows = RowsOf(found.table);
            const AsTheyCome::Look look = queue_.LookAt(rows);
            if (look.seen == AsTheyCome::Seen::kOne) {
                if (int stopped = Assign(rows, look, found); stopped != kExitOk)
                    return stopped;
                continue;
            }
            ReportWaiting(look);
            if (WaitReadable(wake_.Handle(), kRoundPause) == WaitResult::kReady || Interrupted())
                break;
            if (!SearchForAssign(assign_.search, found))
                return kExitFailure;
        }
        return all_confirmed_ ? kExitOk : kExitFailure;
    }

  private:
    static bool Interrupted() { return g_interrupt.load() != 0; }

    // Gives the one device at the factory address the next address; `found` (which `rows`
    // point into) becomes the search that confirms it, which also shows whether the next
    // device is there.
    int Assign(const std::vector<const ListedDevice*>& rows, const AsTheyCome::Look& look,
               SearchOutcome& found) {
        const AddressPlan plan =
            queue_.PlanNext(look, rows, InterfaceNetworks::Current(), ProbingAddressCheck());
        ReportPassedOver(plan.passed);
        if (int refused = ReportVerdict(plan.verdict, assign_.settings); refused != kExitOk)
            return refused;
        if (!SegmentAccepted(options_, plan, assign_.settings, segment_accepted_))
            return kExitFailure;
        const PlannedAssignment& entry = plan.entries.front();
        if (!SendChange(entry, assign_.settings))
            return kExitFailure;
        queue_.Sent(entry);
        if (!SearchForAssign(assign_.search, found))
            return kExitFailure;
        const bool confirmed = AnswersAt(RowsOf(found.table), entry.target.mac, entry.new_ip);
        all_confirmed_ = all_confirmed_ && confirmed;
        PrintResult(AssignmentLine(RowOf(entry, confirmed), assign_.format));
        return kExitOk;
    }

    // Says once per change what keeps the next assignment from starting.
    void ReportWaiting(const AsTheyCome::Look& look) {
        const std::string address = FormatDottedAddress(factory_ip_);
        std::string message;
        if (look.seen == AsTheyCome::Seen::kSeveral)
            message = std::to_string(look.at_factory.macs) + " devices answer at " + address +
                      ": connect one at a time";
        else if (look.seen == AsTheyCome::Seen::kStillThere)
            message = ToUtf8(MacText(look.at_factory.mac)) + " still answers at " + address +
                      " after its change";
        if (message != last_message_ && !message.empty())
            std::fprintf(stderr, "vorlisk-cli assign: %s\n", message.c_str());
        last_message_ = message;
    }

    const ParsedOptions& options_;
    const AssignOptions& assign_;
    uint32_t factory_ip_;
    size_t count_;  // 0: until Ctrl-C
    AsTheyCome queue_;
    bool all_confirmed_ = true;
    bool segment_accepted_ = false;
    std::string last_message_;
    WakeEvent wake_;
};

}  // namespace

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
    return AsTheyComeRun(options, assign, factory_ip, static_cast<size_t>(*count)).Run();
}

}  // namespace vorlisk::cli
