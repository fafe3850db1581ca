// SPDX-License-Identifier: MIT
#pragma once
// The replies a device table has listed, remembered by the bytes a row is read from, so that a
// repeat (three replies in four) is placed without decoding its texts. A reply whose name,
// ports or any other read byte differ is no repeat and takes the table's text rule.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/discovery/discovery_record.h"
#include "core/discovery/keyed_hash.h"

namespace vorlisk {

class ReplyRepeats {
  public:
    // Past this many, replies are no longer remembered (they still list by the text rule).
    static constexpr size_t kMaxRemembered = 262144;

    explicit ReplyRepeats(SipKey key) : key_(key) {}

    // A keyed hash of the bytes of `reply` that its row is built from.
    uint64_t Key(const ReplyRecord& reply) const;
    // The row a reply with this key went to.
    std::optional<size_t> Find(uint64_t key) const;
    // Asks for the memory that Find(key) reads first, so that the lookups of a batch wait for
    // memory together instead of one after another.
    void Prefetch(uint64_t key) const {
        if (!slots_.empty())
            __builtin_prefetch(&slots_[Home(key)]);
    }
    void Remember(uint64_t key, size_t row);
    void Clear();

  private:
    struct Slot {
        uint64_t key = 0;  // 0: empty
        uint32_t row = 0;
    };

    size_t Home(uint64_t key) const { return static_cast<size_t>(key) & (slots_.size() - 1); }
    void Grow();

    SipKey key_;
    std::vector<Slot> slots_;  // open addressing, linear probing, at most half full
    size_t used_ = 0;
};

}  // namespace vorlisk
