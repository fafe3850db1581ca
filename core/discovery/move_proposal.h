// SPDX-License-Identifier: MIT
#pragma once
// "Move to this network": settings that put a device found on another network onto the
// network of the interface its reply came through.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/discovery/device_table.h"
#include "core/discovery/free_addresses.h"
#include "core/discovery/interface_networks.h"

namespace vorlisk {

enum class MoveOutcome {
    kProposed,
    kUnknownInterface,  // no interface of the machine holds the reply's interface address
    kNoFreeAddress,     // every host address of the subnet is listed, own or taken
    kNotChecked,        // the address check could not run; `reason` says why
};

struct MoveProposal {
    MoveOutcome outcome = MoveOutcome::kUnknownInterface;
    uint32_t new_ip = 0;                 // the lowest free host address of the interface's subnet
    uint32_t mask = 0;                   // that subnet's mask
    uint32_t gateway = 0;                // the interface's default gateway; 0 when it has none
    std::vector<SkippedAddress> passed;  // addresses passed over on the way, in order
    std::string reason;
};

// For `device`, with `rows` the whole list: the interface's subnet is the one of the address
// the reply came through; the search starts after its network address. The broadcast address,
// addresses the IP change would refuse (with the proposed mask and gateway), the machine's own
// and those in a row are passed over without asking.
MoveProposal ProposeMove(const ListedDevice& device, std::span<const ListedDevice* const> rows,
                         const InterfaceNetworks& networks, const AddressCheck& check);

// A short English text for an outcome that proposed nothing.
std::string DescribeMoveOutcome(const MoveProposal& proposal);

}  // namespace vorlisk
