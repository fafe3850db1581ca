// SPDX-License-Identifier: MIT
#include "core/probe/address_check.h"

#include <thread>

#include "core/discovery/dotted_address.h"

namespace vorlisk {

// Probes a list of addresses in parallel, one thread per address, and translates the outcomes into
// the states an address check reports. Results keep the order of the input.
std::vector<ProbeOutcome> ProbeAddresses(std::span<const uint32_t> addresses, uint32_t timeout_ms,
                                         const ProbeSystem& system) {
    // Sized before the threads start, so each one writes its own element without a lock and the
    // vector never reallocates under them.
    std::vector<ProbeOutcome> outcomes(addresses.size());
    {
        // Leaving this block joins the threads; outcomes must not be returned before that.
        std::vector<std::jthread> probes;
        probes.reserve(addresses.size());
        for (size_t i = 0; i < addresses.size(); ++i)
            probes.emplace_back([&, i] {
                outcomes[i] = ProbeAddress(FormatDottedAddress(addresses[i]), timeout_ms, system);
            });
    }
    return outcomes;
}

AddressCheckResult CheckResultOf(const ProbeOutcome& outcome) {
    switch (outcome.result) {
        case ProbeResult::kAnswered:
            return {AddressState::kTaken, {}};
        case ProbeResult::kNoAnswer:
            return {AddressState::kFree, {}};
        case ProbeResult::kNotChecked:
            break;
    }
    return {AddressState::kNotChecked, outcome.reason};
}

AddressCheck ProbingAddressCheck(uint32_t timeout_ms, const ProbeSystem& system) {
    // The probe system is copied into the closure, which may outlive the caller's reference.
    return [timeout_ms, system](std::span<const uint32_t> addresses) {
        std::vector<AddressCheckResult> results;
        for (const ProbeOutcome& outcome : ProbeAddresses(addresses, timeout_ms, system))
            results.push_back(CheckResultOf(outcome));
        return results;
    };
}

}  // namespace vorlisk
