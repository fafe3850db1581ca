// SPDX-License-Identifier: MIT
// "Assign as they come": factory-default devices share one address, so each gets its planned
// address as it is connected, one at a time, until the operator cancels.
#include "core/discovery/device_row.h"
#include "core/discovery/dotted_address.h"
#include "core/discovery/ip_change.h"
#include "core/platform/text_codec.h"
#include "ui/text_format.h"
#include "ui/window_commands.h"

namespace vorlisk::ui {
namespace {

// Each search of the loop ends this soon after the last new device answered.
constexpr std::chrono::milliseconds kSearchWait{2000};
constexpr std::chrono::milliseconds kSearchIdle{300};

std::wstring AddressText(uint32_t address) {
    return FromUtf8(FormatDottedAddress(address));
}

// Used for both busy tasks of the loop. The cancel reaches the work through its TaskControl, which
// SearchOffThread hands on to the search.
BusyOptions Cancellable() {
    BusyOptions options;
    options.cancellable = true;
    return options;
}

}  // namespace

// What one turn found: the operator's stop, no interface to search from, a change of what
// answers at the factory address, or the plan for the one device there.
struct WindowCommands::AsTheyComeRound {
    bool stopped = false;
    bool searched = true;
    AsTheyCome::Look look;  // without its row, which was the search's
    // Set only when exactly one device was seen. Its verdict can still be a refusal, which
    // SetAsItCame checks.
    std::optional<AddressPlan> plan;
};

// Blocks until the search ends, so it is called from inside busy work. A search given in the
// context takes the place of the real one and gets the same stop test.
SearchOutcome WindowCommands::SearchOffThread(const TaskControl& control) const {
    const auto stopped = [&control] { return control.Cancelled(); };
    if (context_.search)
        return context_.search(stopped);
    SearchSettings settings;
    settings.wait = kSearchWait;
    settings.until_idle = kSearchIdle;
    settings.encoding = settings_.device_encoding;
    settings.targets = context_.targets;
    return SearchForDevices(settings, stopped);
}

// Searches until the operator cancels, the one device at the factory address can be planned
// for, or what answers there is no longer what the window shows.
WindowCommands::AsTheyComeRound WindowCommands::NextAsTheyCome(const AsTheyCome& queue,
                                                               AsTheyCome::Seen shown,
                                                               TaskControl& control) {
    for (;;) {
        const SearchOutcome found = SearchOffThread(control);
        AsTheyComeRound round;
        // Tested before the search's result, so that a search cut short by the cancel is not taken
        // for a missing interface or an empty network.
        if (control.Cancelled()) {
            round.stopped = true;
            return round;
        }
        if (!found.searched) {
            round.searched = false;
            return round;
        }
        // These pointers lead into this pass's table, which is gone when the pass ends. The row in
        // the look is therefore cleared below, before the round can be returned.
        const std::vector<const ListedDevice*> rows = RowsOf(found.table);
        round.look = queue.LookAt(rows);
        if (round.look.seen == AsTheyCome::Seen::kOne)
            round.plan = queue.PlanNext(round.look, rows, Networks(), CheckOfAddresses());
        round.look.at_factory.row = nullptr;
        // Returns only for something to do or to show. If the window says nobody is there and
        // nobody answers, the search repeats; if two devices answer, the kind of look differs and
        // the caller changes the text.
        if (round.plan || round.look.seen != shown)
            return round;
    }
}

std::wstring WindowCommands::AsTheyComeWaiting(const AsTheyCome& queue,
                                               const AsTheyCome::Look& look) const {
    const std::wstring factory = AddressText(queue.FactoryIp());
    switch (look.seen) {
        case AsTheyCome::Seen::kSeveral:
            return Format(texts_.Text(TextId::kAsTheyComeSeveral),
                          {Number(static_cast<long long>(look.at_factory.macs)), factory});
        case AsTheyCome::Seen::kStillThere:
            return Format(texts_.Text(TextId::kAsTheyComeStillThere),
                          {MacText(look.at_factory.mac), factory});
        // One device with no plan yet reads the same as nobody: the loop is still waiting at the
        // factory address.
        case AsTheyCome::Seen::kNobody:
        case AsTheyCome::Seen::kOne:
            break;
    }
    return Format(texts_.Text(TextId::kAsTheyComeWaiting), {factory});
}

// Asks for the plan once, then alternates between waiting for a device (NextAsTheyCome) and
// setting it (SetAsItCame) until one of them ends the loop. True when at least one change was
// sent, even if the loop ended on a refusal or a cancel.
bool WindowCommands::AssignAsTheyCome(AsTheyComeForm& form) {
    const std::optional<AsTheyComePlan> asked = form.AskPlan(last_as_they_come_);
    if (!asked)
        return false;
    // Kept before the checks, so that after a refusal the form opens with the same entries to
    // correct.
    last_as_they_come_ = *asked;
    if (asked->factory_ip == 0) {
        operator_.SetStatus(texts_.Text(TextId::kAsTheyComeNoFactoryIp));
        operator_.Tell(texts_.Text(TextId::kAsTheyComeNoFactoryIp), Icon::kWarning);
        return false;
    }
    const AssignSettings settings = WithAssignDefaults(asked->settings);
    // Checked for a single device, since how many will come is not known. Each later plan brings
    // its own verdict.
    if (const PlanVerdict verdict = CheckPlanAddresses(settings, 1);
        verdict.problem != PlanProblem::kNone) {
        RefusePlan(verdict);
        return false;
    }
    // Lives as long as the loop: it is told of each change sent, and the next plan and the final
    // count come from it.
    AsTheyCome queue(settings, asked->factory_ip);
    // This and the two results below are passed by reference to SetAsItCame, so they add up over
    // the devices and an accepted segment warning is not asked again in this run.
    bool segment_accepted = false;
    size_t confirmed = 0;
    std::vector<std::wstring> done;  // the running list's lines
    AsTheyCome::Look shown;
    std::wstring waiting = AsTheyComeWaiting(queue, shown);
    form.ShowWaiting(waiting);
    operator_.SetStatus(waiting);
    for (;;) {
        const AsTheyComeRound round = RunBusy(
            operator_, waiting,
            [&](TaskControl& control) { return NextAsTheyCome(queue, shown.seen, control); },
            Cancellable());
        if (round.stopped)
            break;
        if (!round.searched) {
            // Leaves the loop, not the method: devices done earlier still get their summary.
            operator_.Tell(texts_.Text(TextId::kAsTheyComeNoInterface), Icon::kWarning);
            break;
        }
        if (round.plan) {
            if (!SetAsItCame(*round.plan, queue, form, segment_accepted, done, confirmed))
                break;
            // Back to the starting look, so that the next round is compared with the waiting text
            // now shown and not with the device just done.
            shown = {};
            waiting = AsTheyComeWaiting(queue, shown);
        } else {
            shown = round.look;
            waiting = AsTheyComeWaiting(queue, shown);
            operator_.SetStatus(waiting);
        }
        form.ShowWaiting(waiting);
    }
    const std::wstring ended = Format(texts_.Text(TextId::kAsTheyComeEnded),
                                      {Number(static_cast<long long>(queue.SentCount())),
                                       Number(static_cast<long long>(confirmed))});
    operator_.SetStatus(ended);
    // With nothing sent there is nothing to list, and the status line is enough.
    if (queue.SentCount() == 0)
        return false;
    std::wstring summary = ended;
    for (const std::wstring& line : done) summary += L"\n" + line;
    operator_.Tell(summary, Icon::kInformation);
    return true;
}

// Handles one device from verdict to confirmation. The return value tells the loop whether to go
// on: false on a refused plan, a declined warning, no interface or a cancel.
bool WindowCommands::SetAsItCame(const AddressPlan& plan, AsTheyCome& queue, AsTheyComeForm& form,
                                 bool& segment_accepted, std::vector<std::wstring>& done,
                                 size_t& confirmed) {
    if (plan.verdict.problem != PlanProblem::kNone) {
        RefusePlan(plan.verdict);
        return false;
    }
    const AssignSettings& settings = queue.Settings();
    if (!segment_accepted && PlanNeedsSegmentQuestion(plan, settings)) {
        if (!operator_.Confirm(texts_.Text(TextId::kSegmentWarning), Icon::kWarning))
            return false;
        segment_accepted = true;
    }
    // Needs a plan with at least one entry; the loop plans for one device at a time.
    const PlannedAssignment& entry = plan.entries.front();
    const std::wstring mac = MacText(entry.target.mac);
    const std::wstring address = AddressText(entry.new_ip);
    struct Outcome {
        bool sent = false;
        bool confirmed = false;
        bool stopped = false;
    };
    const Outcome outcome = RunBusy(
        operator_, Format(texts_.Text(TextId::kAsTheyComeSending), {mac, address}),
        [&](TaskControl& control) {
            ModifySettings modify = ModifyOf(entry, settings);
            // Called to complete the settings in place. The segment question is settled by now and
            // the plan's verdict was tested above, so the result is not read.
            CheckAndCompleteModify(modify, true);
            if (SendModifyRequests(context_.sockets, modify, context_.targets) == 0)
                return Outcome{};
            // Searches again after sending: the change counts as confirmed only if the same MAC
            // answers at the new address.
            const SearchOutcome found = SearchOffThread(control);
            // A cancel during this search still reports the change as sent, so the device is
            // recorded and listed before the loop stops.
            return Outcome{true, AnswersAt(RowsOf(found.table), entry.target.mac, entry.new_ip),
                           control.Cancelled()};
        },
        Cancellable());
    if (!outcome.sent) {
        operator_.SetStatus(texts_.Text(TextId::kIpChangeNoInterface));
        return false;
    }
    // Recorded whether confirmed or not, because the request is out and the device may have taken
    // the address.
    queue.Sent(entry);
    if (outcome.confirmed)
        ++confirmed;
    const TextId line =
        outcome.confirmed ? TextId::kAsTheyComeConfirmed : TextId::kAsTheyComeNotConfirmed;
    done.push_back(Format(texts_.Text(line), {mac, address}));
    form.ShowDone({mac, address, outcome.confirmed, done.back()});
    operator_.SetStatus(done.back());
    return !outcome.stopped;
}

}  // namespace vorlisk::ui
