// SPDX-License-Identifier: MIT
#pragma once
// What the commands that give devices new addresses share: address options, the refusal of a
// value that breaks an address rule, and the gateway-segment question.
#include <cstdint>
#include <string>

#include "cli/options.h"
#include "core/discovery/ip_change.h"

namespace vorlisk::cli {

inline constexpr const char* kSegmentWarningMessage =
    "IP address and gate way are not in the same network segment! are you sure modify?";

// Reads the address option `name`; an absent one is `fallback`. False, with `error` set, for
// a text that is no dotted IPv4 address.
bool ReadAddressOption(const ParsedOptions& options, const char* name, uint32_t fallback,
                       uint32_t& out, std::string& error);

// Prints "Invalid IP address: " and the rule on stderr.
void ReportBrokenRule(AddressRule rule);

// True when --yes was given or the operator accepts on the terminal; without a terminal the
// warning counts as refused.
bool AcceptSegmentWarning(const ParsedOptions& options);

}  // namespace vorlisk::cli
