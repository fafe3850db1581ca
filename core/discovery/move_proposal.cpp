// SPDX-License-Identifier: MIT
#include "core/discovery/move_proposal.h"

#include "core/discovery/address_plan.h"
#include "core/discovery/dotted_address.h"
#include "core/discovery/ip_change.h"

namespace vorlisk {

// Proposes the lowest usable address on the subnet of the interface a device answered through,
// together with that subnet's mask and gateway. A local filter rules out addresses that are
// listed, the machine's own or unacceptable to the IP change, and FindFreeAddresses combines it
// with the caller's check. The result becomes an outcome that DescribeMoveOutcome puts into words.
MoveProposal ProposeMove(const ListedDevice& device, std::span<const ListedDevice* const> rows,
                         const InterfaceNetworks& networks, const AddressCheck& check) {
    MoveProposal proposal;
    const std::optional<LocalIpv4Network> own = networks.NetworkOf(device.interface_address);
    // A new proposal already carries kUnknownInterface, so it can be returned as it is.
    if (!own)
        return proposal;
    proposal.mask = own->netmask;
    proposal.gateway = networks.GatewayOf(device.interface_address);
    const uint32_t network = own->address & own->netmask;
    const uint32_t broadcast = network | ~own->netmask;
    const KnownTaken listed_or_own = ListedOrOwn(rows, networks);
    const KnownTaken known = [&](uint32_t address) -> std::optional<PassedOver> {
        // Refused as the IP change would refuse it, with the gateway it would be sent with.
        ModifySettings settings{};
        // The settings are built anew for each candidate because the check writes its completed
        // gateway and DNS back into them.
        settings.new_ip = address;
        settings.mask = own->netmask;
        settings.gateway = proposal.gateway;
        // Asked first, so a listed or own address keeps its specific reason instead of kRefused.
        if (const std::optional<PassedOver> known_why = listed_or_own(address))
            return known_why;
        // Passing true accepts the segment warning, so a gateway with other first three octets
        // does not rule a candidate out by itself.
        if (address == broadcast ||
            CheckAndCompleteModify(settings, true).check == ModifyCheck::kInvalidAddress)
            return PassedOver::kRefused;
        return std::nullopt;
    };
    FreeAddresses free = FindFreeAddresses({network + 1, 1, own->netmask}, 1, known, check);
    proposal.passed = std::move(free.passed);
    // A check that could not run is reported before an empty result, which would otherwise read as
    // a full subnet.
    if (!free.not_checked.empty()) {
        proposal.outcome = MoveOutcome::kNotChecked;
        proposal.reason = free.not_checked;
    } else if (free.addresses.empty()) {
        proposal.outcome = MoveOutcome::kNoFreeAddress;
    } else {
        proposal.outcome = MoveOutcome::kProposed;
        proposal.new_ip = free.addresses.front();
    }
    return proposal;
}

std::string DescribeMoveOutcome(const MoveProposal& proposal) {
    switch (proposal.outcome) {
        case MoveOutcome::kProposed:
            return "proposed " + FormatDottedAddress(proposal.new_ip);
        case MoveOutcome::kUnknownInterface:
            return "the interface the reply came through is no longer on this machine";
        case MoveOutcome::kNoFreeAddress:
            return "no free address on the interface's subnet";
        case MoveOutcome::kNotChecked:
            return "the addresses could not be checked: " + proposal.reason;
    }
    return "no proposal";
}

}  // namespace vorlisk
