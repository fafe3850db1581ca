// SPDX-License-Identifier: MIT
// "Assign addresses": new addresses for the selected rows from a start and a step, previewed,
// checked as a whole and sent as one IP change per device.
#include "core/discovery/device_row.h"
#include "core/discovery/dotted_address.h"
#include "core/discovery/ip_change.h"
#include "core/listing/safe_text.h"
#include "core/platform/text_codec.h"
#include "ui/text_format.h"
#include "ui/window_commands.h"

namespace vorlisk::ui {
namespace {

// Gives the selected devices new addresses from one plan that is built, checked, previewed and
// then sent. AssignAddresses leads through the steps, and a refusal or a cancel at any of them
// before SendPlan ends the command with nothing sent. The plan keeps devices that are left out as
// entries with a new address of 0; counting, preview and sending all rely on that mark. Checking
// and sending run as busy work, while the forms and questions come between them.
std::wstring AddressText(uint32_t address) {
    return FromUtf8(FormatDottedAddress(address));
}

std::wstring PassedText(const SkippedAddress& skipped, const Catalogue& texts) {
    // The starting value serves kTaken, whose case below only breaks.
    TextId id = TextId::kPassedTaken;
    switch (skipped.why) {
        case PassedOver::kListed:
            id = TextId::kPassedListed;
            break;
        case PassedOver::kOwn:
            id = TextId::kPassedOwn;
            break;
        case PassedOver::kTaken:
            break;
        case PassedOver::kRefused:
            id = TextId::kPassedRefused;
            break;
    }
    return Format(texts.Text(id), {AddressText(skipped.address)});
}

// A row of the list is left out for a conflict or for an IP text that names no address.
std::wstring LeftOutText(const PlanTarget& target, const Catalogue& texts) {
    // Expects a target that is left out: whatever is not a conflict gets the text for a missing
    // address.
    if (target.skip == TargetSkip::kConflict)
        return Format(texts.Text(TextId::kConflictTip),
                      {Number(static_cast<long long>(target.devices_at_ip)),
                       FromUtf8(TerminalSafe(target.old_ip))});
    return texts.Text(TextId::kLeftOutNoAddress);
}

size_t PlannedCount(const AddressPlan& plan) {
    size_t planned = 0;
    for (const PlannedAssignment& entry : plan.entries)
        if (entry.new_ip != 0)
            ++planned;
    return planned;
}

AssignPreview PreviewOf(const AddressPlan& plan, const Catalogue& texts) {
    AssignPreview preview;
    for (const PlannedAssignment& entry : plan.entries) {
        // Decides both of the last two columns, so a row shows either a new address or the reason
        // for having none.
        const bool left_out = entry.new_ip == 0;
        preview.rows.push_back({MacText(entry.target.mac),
                                FromUtf8(TerminalSafe(entry.target.old_ip)),
                                left_out ? std::wstring() : AddressText(entry.new_ip),
                                left_out ? LeftOutText(entry.target, texts) : std::wstring()});
    }
    for (const SkippedAddress& skipped : plan.passed)
        preview.passed.push_back(PassedText(skipped, texts));
    // The rest of the entries are those left out: with 5 entries of which 3 have an address, the
    // summary gets 3 and 2.
    const size_t planned = PlannedCount(plan);
    preview.summary = Format(texts.Text(TextId::kAssignSummary),
                             {Number(static_cast<long long>(planned)),
                              Number(static_cast<long long>(plan.entries.size() - planned))});
    return preview;
}

}  // namespace

// `selected` are the devices to change; `rows` is the list whose addresses the plan must not give
// out again. True only when every planned change was sent.
bool WindowCommands::AssignAddresses(std::span<const ListedDevice* const> selected,
                                     std::span<const ListedDevice* const> rows, AssignForm& form) {
    if (selected.empty()) {
        operator_.SetStatus(texts_.Text(TextId::kAssignNoneSelected));
        return false;
    }
    const std::optional<AssignSettings> asked = form.AskSettings(last_assign_);
    if (!asked)
        return false;
    // Stores what was typed, not the completed settings, so a gateway or DNS server left empty is
    // empty again next time. Kept before the checks, so a refused plan can be corrected.
    last_assign_ = *asked;
    const AssignSettings settings = WithAssignDefaults(*asked);
    const std::optional<AddressPlan> plan = PlanFor(selected, rows, settings);
    if (!plan)
        return false;
    const AssignPreview preview = PreviewOf(*plan, texts_);
    // Comes before the preview, so the operator is not asked to confirm a plan that sends nothing.
    // Every row is left out here and so has a note to list.
    if (PlannedCount(*plan) == 0) {
        std::wstring text = texts_.Text(TextId::kAssignNothingToSend);
        for (const AssignPreviewRow& row : preview.rows)
            text += L"\n" + row.old_ip + L": " + row.note;
        operator_.SetStatus(texts_.Text(TextId::kAssignNothingToSend));
        operator_.Tell(text, Icon::kWarning);
        return false;
    }
    if (!form.ConfirmPlan(preview))
        return false;
    // Asked once for the whole plan, which is why SendPlan can complete each change with the
    // warning already accepted.
    if (PlanNeedsSegmentQuestion(*plan, settings) &&
        !operator_.Confirm(texts_.Text(TextId::kSegmentWarning), Icon::kWarning))
        return false;
    return SendPlan(*plan, settings);
}

std::optional<AddressPlan> WindowCommands::PlanFor(std::span<const ListedDevice* const> selected,
                                                   std::span<const ListedDevice* const> rows,
                                                   const AssignSettings& settings) {
    std::vector<PlanTarget> targets;
    size_t taking_part = 0;
    for (const ListedDevice* device : selected) {
        // Targets left out stay in the list so the preview can explain them, but they use no
        // address and are not counted.
        targets.push_back(TargetOfRow(*device));
        if (targets.back().skip == TargetSkip::kNone)
            ++taking_part;
    }
    // The addresses without any passed over are checked before the slow address check.
    if (const PlanVerdict verdict = CheckPlanAddresses(settings, taking_part);
        verdict.problem != PlanProblem::kNone) {
        RefusePlan(verdict);
        return std::nullopt;
    }
    const InterfaceNetworks networks = Networks();
    AddressPlan plan =
        RunBusy(operator_, texts_.Text(TextId::kCheckingPlannedAddresses), [&](TaskControl&) {
            // The targets are moved into the plan, so they must not be used after this. Addresses
            // in the list or of this computer's own interfaces are handed over to be passed over.
            return BuildAddressPlan(std::move(targets), settings, ListedOrOwn(rows, networks),
                                    CheckOfAddresses());
        });
    // A second verdict is needed because each address passed over pushes the later ones further:
    // three devices with one address passed over reach a fourth address, which the first check did
    // not cover.
    if (plan.verdict.problem != PlanProblem::kNone) {
        RefusePlan(plan.verdict);
        return std::nullopt;
    }
    return plan;
}

// Shared with "Assign as they come". Puts the same text in the status line and in a warning; a
// verdict without a problem shows nothing.
void WindowCommands::RefusePlan(const PlanVerdict& verdict) {
    std::wstring text;
    switch (verdict.problem) {
        case PlanProblem::kNone:
            return;
        case PlanProblem::kOutsideSubnet:
            text =
                Format(texts_.Text(TextId::kAssignOutsideSubnet), {AddressText(verdict.address)});
            break;
        case PlanProblem::kRefused:
            text = Format(
                texts_.Text(TextId::kAssignRefused),
                {AddressText(verdict.address), texts_.Core(DescribeAddressRule(verdict.broken))});
            break;
        case PlanProblem::kNotChecked:
            text = Format(texts_.Text(TextId::kAssignNotChecked), {texts_.Core(verdict.reason)});
            break;
    }
    operator_.SetStatus(text);
    operator_.Tell(text, Icon::kWarning);
}

bool WindowCommands::SendPlan(const AddressPlan& plan, const AssignSettings& settings) {
    const size_t planned = PlannedCount(plan);
    std::vector<AddressChange> changes;
    const bool sent =
        RunBusy(operator_, texts_.Text(TextId::kSendingNewAddresses), [&](TaskControl&) {
            for (const PlannedAssignment& entry : plan.entries) {
                if (entry.new_ip == 0)
                    continue;
                ModifySettings modify = ModifyOf(entry, settings);
                CheckAndCompleteModify(modify, true);
                if (SendModifyRequests(context_.sockets, modify, context_.targets) == 0)
                    return false;
                changes.push_back({modify.old_ip, modify.new_ip});
            }
            return true;
        });
    // Those that went out before an interface failed are followed too.
    if (!changes.empty())
        view_.FollowAddressChanges(changes);
    if (!sent) {
        operator_.SetStatus(texts_.Text(TextId::kIpChangeNoInterface));
        return false;
    }
    operator_.SetStatus(Format(texts_.Text(TextId::kAssignSent),
                               {Number(static_cast<long long>(planned)),
                                Number(static_cast<long long>(plan.entries.size() - planned))}));
    return true;
}

}  // namespace vorlisk::ui
