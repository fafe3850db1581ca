#pragma once
// The IP settings change: the checks and completions of the address fields, and the modify
// requests sent from every interface.
#include <cstdint>

#include "core/discovery/discovery_record.h"
#include "core/discovery/interface_socket_set.h"
#include "core/discovery/search.h"

namespace vorlisk {

// True when the first three octets agree; the subnet mask takes no part.
bool IsSameSegment(uint32_t a, uint32_t b);

enum class ModifyCheck {
    kReady,           // send as completed
    kInvalidAddress,  // last octet of the new address is 0 or 255: send nothing
    kSegmentWarning,  // gateway outside the new address's segment: ask before sending
};

// Checks the fields and fills an empty gateway and DNS with the new address ending in .1.
// On kSegmentWarning nothing is changed; call again with the warning accepted to go on.
ModifyCheck CheckAndCompleteModify(ModifySettings& settings, bool segment_warning_accepted = false);

// Per socket: A to multicast, pause, A to broadcast, then B the same way. The socket lock is
// not held through the pauses, so replies keep being read meanwhile.
void SendModifyRequests(InterfaceSocketSet& sockets, const ModifySettings& settings,
                        const DiscoveryTargets& targets = {});

}  // namespace vorlisk
