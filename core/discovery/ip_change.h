// SPDX-License-Identifier: MIT
#pragma once
// The IP settings change: the checks and completions of the address fields, and the modify
// requests sent from every interface.
#include <cstdint>

#include "core/discovery/address_rules.h"
#include "core/discovery/discovery_record.h"
#include "core/discovery/interface_socket_set.h"
#include "core/discovery/search.h"

namespace vorlisk {

// True when the first three octets agree; the subnet mask takes no part.
bool IsSameSegment(uint32_t a, uint32_t b);

enum class ModifyCheck {
    kReady,           // send as completed
    kInvalidAddress,  // a rule is broken (`broken` names it): send nothing
    kSegmentWarning,  // gateway outside the new address's segment: ask before sending
};

struct ModifyVerdict {
    ModifyCheck check = ModifyCheck::kReady;
    AddressRule broken = AddressRule::kNone;  // set with kInvalidAddress
};

// Checks the fields and fills an empty gateway and DNS with the new address ending in .1. Every
// rule is checked (the completions included) before the segment warning is asked. Only on
// kReady are the fields changed; on kSegmentWarning call again with the warning accepted.
ModifyVerdict CheckAndCompleteModify(ModifySettings& settings,
                                     bool segment_warning_accepted = false);

// A change to DHCP for the device at `old_ip`: only the old address and the flag go out.
ModifySettings DhcpModify(uint32_t old_ip);

// Per socket: A to multicast, pause, A to broadcast, then B the same way. The socket lock is
// not held through the pauses, so replies keep being read meanwhile. Returns how many
// interfaces the requests went out from (0: this machine has no usable IPv4 interface).
size_t SendModifyRequests(InterfaceSocketSet& sockets, const ModifySettings& settings,
                          const DiscoveryTargets& targets = {});

}  // namespace vorlisk
