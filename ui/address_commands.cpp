// SPDX-License-Identifier: MIT
// The window's address fields, its IP settings change and the address check.
#include "core/common/trace.h"
#include "core/discovery/dotted_address.h"
#include "core/discovery/ip_change.h"
#include "core/listing/safe_text.h"
#include "core/platform/text_codec.h"
#include "ui/text_format.h"
#include "ui/window_commands.h"

namespace vorlisk::ui {

// Runs the commands behind the window's address fields: changing a device's IP settings and
// checking whether an address answers. An IP change reads the fields, has them checked and
// completed, asks about a segment warning where needed and sends the requests as busy work. Both
// ways of checking an address first turn their input into a dotted address, then share
// PingAddress. Outcomes reach the user through operator_, as a status line and, for refusals and
// ping results, also a message.
WindowCommands::WindowCommands(WindowView& view, Operator& person, WindowServices& services,
                               const Catalogue& texts, CommandContext context)
    : view_(view),
      operator_(person),
      services_(services),
      texts_(texts),
      context_(std::move(context)) {}

void WindowCommands::OnTargetChanged(const std::optional<DeviceRef>& device) {
    // IP and MAC must both match, so a device that turns up with another address counts as a
    // different one. With no device on either side this is false.
    const bool same_device = device && fields_device_ && device->ip == fields_device_->ip &&
                             device->mac == fields_device_->mac;
    // Comes before the fields are read below, so that entries made for the former device are not
    // read and written back for the new one. Losing the target clears them too.
    if (fields_device_ && !same_device)
        ClearDeviceFields();
    if (!device)
        return;
    ModifySettings fields = view_.AddressFields();
    fields.old_ip = ParseDottedAddress(std::wstring_view(device->ip));
    view_.SetAddressFields(fields);
}

void WindowCommands::UseDhcp() {
    view_.EnableStaticAddressFields(!view_.AddressFields().dhcp);
}

void WindowCommands::ModifyIp() {
    ModifySettings settings = view_.AddressFields();
    ModifyVerdict verdict = CheckAndCompleteModify(settings);
    if (verdict.check == ModifyCheck::kSegmentWarning) {
        if (!operator_.Confirm(texts_.Text(TextId::kSegmentWarning), Icon::kWarning))
            return;
        verdict = CheckAndCompleteModify(settings, true);
    }
    if (verdict.check == ModifyCheck::kInvalidAddress) {
        Trace(std::string("IP change refused: ") + DescribeAddressRule(verdict.broken));
        operator_.SetStatus(Format(texts_.Text(TextId::kInvalidIpBecause),
                                   {texts_.Core(DescribeAddressRule(verdict.broken))}));
        operator_.Tell(texts_.Text(TextId::kInvalidIp), Icon::kWarning);
        return;
    }
    view_.SetAddressFields(settings);
    const size_t interfaces = RunNow(texts_.Text(TextId::kSendingIpChange), [&](TaskControl&) {
        return SendModifyRequests(context_.sockets, settings, context_.targets);
    });
    if (interfaces == 0) {
        operator_.SetStatus(texts_.Text(TextId::kIpChangeNoInterface));
        return;
    }
    operator_.SetStatus(Format(texts_.Text(TextId::kIpChangeSent),
                               {FromUtf8(FormatDottedAddress(settings.old_ip))}));
    // With DHCP the device's new address is its server's choice: there is none to wait for.
    if (settings.write_static && !settings.dhcp) {
        const AddressChange change{settings.old_ip, settings.new_ip};
        view_.FollowAddressChanges({&change, 1});
    }
}

bool WindowCommands::UseNewAddress(DeviceRef& device) {
    if (device.changing_to.empty())
        return true;
    if (!operator_.Confirm(
            Format(texts_.Text(TextId::kUseNewAddress), {device.ip, device.changing_to}),
            Icon::kQuestion))
        return false;
    device.ip = device.changing_to;
    device.changing_to.clear();
    return true;
}

void WindowCommands::Ping() {
    const ModifySettings fields = view_.AddressFields();
    // The address check refuses what the IP change would refuse as a new address.
    const AddressRule broken = BrokenNewAddressRule(fields.new_ip);
    if (broken != AddressRule::kNone) {
        operator_.SetStatus(Format(texts_.Text(TextId::kInvalidIpBecause),
                                   {texts_.Core(DescribeAddressRule(broken))}));
        operator_.Tell(texts_.Text(TextId::kInvalidIp), Icon::kWarning);
        return;
    }
    PingAddress(FormatDottedAddress(fields.new_ip));
}

void WindowCommands::PingRow(const DeviceRef& device) {
    // A device text: used as a host only once it proved to be a dotted address.
    const auto address = ParseStrictDottedAddress(ToUtf8(device.ip));
    if (!address) {
        // The text failed to parse and came from a device, so it goes through TerminalSafe before
        // it is shown.
        operator_.SetStatus(
            Format(texts_.Text(TextId::kNotPinged), {FromUtf8(TerminalSafe(device.ip))}));
        return;
    }
    PingAddress(FormatDottedAddress(*address));
}

void WindowCommands::PingAddress(const std::string& host) {
    const std::wstring shown_host = FromUtf8(host);
    bool cancelled = false;
    const ProbeOutcome outcome =
        RunNow(Format(texts_.Text(TextId::kChecking), {shown_host}),
               [&](TaskControl& control) {
                   ProbeSystem probe = context_.probe;
                   probe.stopped = [&control] { return control.Cancelled(); };
                   ProbeOutcome probed = ProbeAddress(host, kProbeTimeoutMs, probe);
                   cancelled = control.Cancelled();
                   return probed;
               },
               {.cancellable = true});
    // A cancelled wait saw no holder, which proves nothing: no "available".
    if (cancelled) {
        operator_.SetStatus(Format(texts_.Text(TextId::kPingCancelled), {shown_host}));
        return;
    }
    const std::wstring message =
        ProbeMessage(outcome, [this](const std::wstring& english) { return texts_.Core(english); });
    operator_.SetStatus(Format(texts_.Text(TextId::kPingOutcome), {shown_host, message}));
    operator_.Tell(
        message, outcome.result == ProbeResult::kNotChecked ? Icon::kWarning : Icon::kInformation);
}

}  // namespace vorlisk::ui
