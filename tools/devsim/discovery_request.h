// SPDX-License-Identifier: MIT
#pragma once
// A datagram on the simulated devices' discovery port, read as a search or a modify request.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "core/discovery/discovery_record.h"

namespace vorlisk::devsim {

struct ModifyRequest {
    std::string old_ip, new_ip, mask, gateway, dns;
    bool dhcp = false;
};

struct DiscoveryRequest {
    Magic magic = Magic::kA;
    bool modify = false;
    std::string search_field;  // a search's sender address text
    ModifyRequest change;      // a modify request's fields
};

// nullopt for a datagram of another size than a request, another magic or another kind.
std::optional<DiscoveryRequest> ParseDiscoveryRequest(std::span<const uint8_t> datagram);

}  // namespace vorlisk::devsim
