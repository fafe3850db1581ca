// SPDX-License-Identifier: MIT
#pragma once
// The probe as the address check of address plans and move proposals: several addresses
// probed at the same time, each up to the probe's time-out.
#include <cstdint>
#include <span>
#include <vector>

#include "core/discovery/free_addresses.h"
#include "core/probe/icmp_probe.h"

namespace vorlisk {

// One probe per address, all at once; outcomes in the order of `addresses` (host order).
std::vector<ProbeOutcome> ProbeAddresses(std::span<const uint32_t> addresses,
                                         uint32_t timeout_ms = kProbeTimeoutMs,
                                         const ProbeSystem& system = {});

// What a probe outcome says of an address.
AddressCheckResult CheckResultOf(const ProbeOutcome& outcome);

// ProbeAddresses as an AddressCheck.
AddressCheck ProbingAddressCheck(uint32_t timeout_ms = kProbeTimeoutMs,
                                 const ProbeSystem& system = {});

}  // namespace vorlisk
