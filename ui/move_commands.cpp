// SPDX-License-Identifier: MIT
// "Move to this network": the address fields filled so that Modify IP moves a device found on
// another network onto the network of the interface its reply came through.
#include "core/discovery/device_row.h"
#include "core/discovery/dotted_address.h"
#include "core/discovery/move_proposal.h"
#include "core/listing/safe_text.h"
#include "core/platform/text_codec.h"
#include "core/probe/address_check.h"
#include "ui/text_format.h"
#include "ui/window_commands.h"

namespace vorlisk::ui {
namespace {

// The interface's subnet as "10.0.0.0/24", or its address when no interface holds it now.
std::wstring SubnetShown(const InterfaceNetworks& networks, uint32_t interface_address) {
    const std::optional<LocalIpv4Network> network = networks.NetworkOf(interface_address);
    return FromUtf8(network ? SubnetText(*network) : FormatDottedAddress(interface_address));
}

}  // namespace

InterfaceNetworks WindowCommands::Networks() const {
    return context_.networks ? context_.networks() : InterfaceNetworks::Current();
}

AddressCheck WindowCommands::CheckOfAddresses() const {
    return context_.address_check ? context_.address_check
                                  : ProbingAddressCheck(kProbeTimeoutMs, context_.probe);
}

void WindowCommands::MoveToNetwork(const ListedDevice& device,
                                   std::span<const ListedDevice* const> rows) {
    const InterfaceNetworks networks = Networks();
    const std::wstring subnet = SubnetShown(networks, device.interface_address);
    const std::wstring& ip = device.row.texts[kColumnIp];
    const MoveProposal proposal = RunBusy(
        operator_, Format(texts_.Text(TextId::kLookingForFreeAddress), {subnet}),
        [&](TaskControl&) { return ProposeMove(device, rows, networks, CheckOfAddresses()); });
    switch (proposal.outcome) {
        case MoveOutcome::kProposed:
            break;
        case MoveOutcome::kUnknownInterface:
            operator_.SetStatus(
                Format(texts_.Text(TextId::kMoveUnknownInterface), {FromUtf8(TerminalSafe(ip))}));
            return;
        case MoveOutcome::kNoFreeAddress:
            operator_.SetStatus(Format(texts_.Text(TextId::kMoveNoFreeAddress), {subnet}));
            return;
        case MoveOutcome::kNotChecked:
            operator_.SetStatus(
                Format(texts_.Text(TextId::kMoveNotChecked), {texts_.Core(proposal.reason)}));
            return;
    }
    ModifySettings fields = view_.AddressFields();
    fields.old_ip = ParseDottedAddress(std::wstring_view(ip));
    fields.new_ip = proposal.new_ip;
    fields.mask = proposal.mask;
    fields.gateway = proposal.gateway;  // 0: completed by the usual rule at Modify IP
    fields.dhcp = false;
    view_.SetAddressFields(fields);
    view_.EnableStaticAddressFields(true);
    operator_.SetStatus(
        Format(texts_.Text(TextId::kMoveProposed),
               {FromUtf8(FormatDottedAddress(proposal.new_ip)), FromUtf8(TerminalSafe(ip)), subnet,
                Number(static_cast<long long>(proposal.passed.size()))}));
}

}  // namespace vorlisk::ui
