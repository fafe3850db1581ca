// SPDX-License-Identifier: MIT
#pragma once
// The lowest free addresses of a range: those known taken (listed devices, the machine's own)
// are passed over without asking, the rest are put to an address check in batches, since the
// check of a free address takes its whole time-out.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vorlisk {

enum class AddressState { kFree, kTaken, kNotChecked };

struct AddressCheckResult {
    AddressState state = AddressState::kNotChecked;
    std::string reason;  // why the check could not run, for kNotChecked
};

// Checks every address given (host order), one result each in the same order; may check them
// at the same time.
using AddressCheck =
    std::function<std::vector<AddressCheckResult>(std::span<const uint32_t> addresses)>;

// Why an address was passed over.
enum class PassedOver {
    kListed,   // a row of the list holds it
    kOwn,      // the machine holds it
    kTaken,    // the address check found a holder
    kRefused,  // no device may be given it (network or broadcast address, a broken rule)
};

struct SkippedAddress {
    uint32_t address = 0;
    PassedOver why = PassedOver::kTaken;
};

// first, first + step, ... while the address stays in the subnet of `mask`.
struct AddressRange {
    uint32_t first = 0;
    uint32_t step = 1;
    uint32_t mask = 0xFFFFFF00u;
};

// Says whether an address is passed over without asking the check, and why.
using KnownTaken = std::function<std::optional<PassedOver>(uint32_t address)>;

struct FreeAddresses {
    std::vector<uint32_t> addresses;     // the free ones found, in range order
    std::vector<SkippedAddress> passed;  // passed over on the way, in range order
    bool ran_out = false;                // the range ended before `count` were found
    uint32_t beyond = 0;                 // with ran_out: the first address past the range
    std::string not_checked;             // set when the check could not run: the search stopped
};

// Batches hold at most this many addresses.
inline constexpr size_t kMaxCheckBatch = 16;

FreeAddresses FindFreeAddresses(const AddressRange& range, size_t count, const KnownTaken& known,
                                const AddressCheck& check);

// A short English text for a passed-over address, for previews and the command line.
const char* DescribePassedOver(PassedOver why);

}  // namespace vorlisk
