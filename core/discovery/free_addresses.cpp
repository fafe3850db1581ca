// SPDX-License-Identifier: MIT
#include "core/discovery/free_addresses.h"

#include <algorithm>

namespace vorlisk {
namespace {

// Walks the range; false once it has left the subnet or wrapped around.
class RangeWalk {
  public:
    // The subnet is taken from the first address, so that address is always inside it.
    explicit RangeWalk(const AddressRange& range)
        : range_(range), next_(range.first), network_(range.first & range.mask) {}
    bool Next(uint32_t& address) {
        if (done_ || (next_ & range_.mask) != network_)
            return false;
        address = next_;
        const uint32_t after = next_ + range_.step;
        done_ = range_.step == 0 || after < next_;
        next_ = after;
        return true;
    }
    uint32_t Beyond() const { return next_; }

  private:
    AddressRange range_;
    uint32_t next_;
    uint32_t network_;
    bool done_ = false;
};

}  // namespace

FreeAddresses FindFreeAddresses(const AddressRange& range, size_t count, const KnownTaken& known,
                                const AddressCheck& check) {
    FreeAddresses found;
    RangeWalk walk(range);
    while (found.addresses.size() < count) {
        std::vector<uint32_t> batch;
        // Never more than are still missing: for 20 addresses the first batch has 16, and if 3 are
        // taken the next has 7.
        const size_t wanted = std::min(count - found.addresses.size(), kMaxCheckBatch);
        uint32_t address = 0;
        // The size test comes first, so a full batch does not draw an address from the walk and
        // lose it.
        while (batch.size() < wanted && walk.Next(address)) {
            if (const std::optional<PassedOver> why = known(address))
                found.passed.push_back({address, *why});
            else
                batch.push_back(address);
        }
        // Only an ended range leaves the batch empty; a short last batch is still checked first.
        if (batch.empty()) {
            found.ran_out = true;
            found.beyond = walk.Beyond();
            break;
        }
        const std::vector<AddressCheckResult> results = check(batch);
        for (size_t i = 0; i < batch.size(); ++i) {
            const AddressState state =
                i < results.size() ? results[i].state : AddressState::kNotChecked;
            // Stops the whole search but keeps the addresses found so far, including earlier ones
            // of this batch.
            if (state == AddressState::kNotChecked) {
                found.not_checked = i < results.size() ? results[i].reason : "no result";
                return found;
            }
            if (state == AddressState::kTaken)
                found.passed.push_back({batch[i], PassedOver::kTaken});
            else
                found.addresses.push_back(batch[i]);
        }
    }
    return found;
}

const char* DescribePassedOver(PassedOver why) {
    switch (why) {
        case PassedOver::kListed:
            return "listed";
        case PassedOver::kOwn:
            return "this machine's own";
        case PassedOver::kTaken:
            return "taken";
        case PassedOver::kRefused:
            return "not a device address";
    }
    return "passed over";
}

}  // namespace vorlisk
