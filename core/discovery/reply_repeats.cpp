// SPDX-License-Identifier: MIT
#include "core/discovery/reply_repeats.h"

#include <array>
#include <cstring>
#include <utility>

namespace vorlisk {
namespace {

namespace f = reply_field;

// The read fields: type and MAC, IP text and name, ports, channels and flag.
constexpr std::pair<size_t, size_t> kReadRanges[] = {
    {f::kType, f::kMac + f::kMacSize},
    {f::kIp, f::kNameEnd + 1},
    {f::kHttpPort, f::kDvsChannels + 1},
};

constexpr size_t ReadBytes() {
    size_t total = 0;
    for (const auto& [begin, end] : kReadRanges) total += end - begin;
    return total;
}

constexpr size_t kFirstSize = 1024;

}  // namespace

uint64_t ReplyRepeats::Key(const ReplyRecord& reply) const {
    std::array<uint8_t, ReadBytes()> read;
    size_t at = 0;
    for (const auto& [begin, end] : kReadRanges) {
        std::memcpy(read.data() + at, reply.data() + begin, end - begin);
        at += end - begin;
    }
    const uint64_t key = SipHash24(key_, read.data(), read.size());
    return key == 0 ? 1 : key;  // 0 marks an empty slot
}

std::optional<size_t> ReplyRepeats::Find(uint64_t key) const {
    if (slots_.empty())
        return std::nullopt;
    for (size_t i = Home(key);; i = (i + 1) & (slots_.size() - 1)) {
        if (slots_[i].key == key)
            return slots_[i].row;
        if (slots_[i].key == 0)
            return std::nullopt;
    }
}

void ReplyRepeats::Remember(uint64_t key, size_t row) {
    if (used_ >= kMaxRemembered)
        return;
    if (2 * (used_ + 1) > slots_.size())
        Grow();
    size_t i = Home(key);
    while (slots_[i].key != 0 && slots_[i].key != key) i = (i + 1) & (slots_.size() - 1);
    if (slots_[i].key == 0)
        ++used_;
    slots_[i] = {key, static_cast<uint32_t>(row)};
}

void ReplyRepeats::Grow() {
    std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(
                                                      slots_.empty() ? kFirstSize : 2 * slots_.size()));
    for (const Slot& slot : old) {
        if (slot.key == 0)
            continue;
        size_t i = Home(slot.key);
        while (slots_[i].key != 0) i = (i + 1) & (slots_.size() - 1);
        slots_[i] = slot;
    }
}

void ReplyRepeats::Clear() {
    slots_.clear();
    used_ = 0;
}

}  // namespace vorlisk
