// SPDX-License-Identifier: MIT
#include "core/discovery/reply_repeats.h"

#include <array>
#include <cstring>
#include <utility>

namespace vorlisk {
namespace {

namespace f = reply_field;

constexpr size_t kFirstSize = 1024;

// Appends a text field as the row reads it: up to its first NUL, before `end`.
size_t AppendText(uint8_t* out, const ReplyRecord& reply, size_t begin, size_t end) {
    const auto* text = reinterpret_cast<const char*>(reply.data() + begin);
    const size_t length = strnlen(text, end - begin);
    out[0] = static_cast<uint8_t>(length);  // keeps "ab"+"c" apart from "a"+"bc"
    std::memcpy(out + 1, text, length);
    return 1 + length;
}

}  // namespace

uint64_t ReplyRepeats::Key(const ReplyRecord& reply) const {
    // The type, IP and name texts up to their ends, the MAC, then ports, channels and flag.
    std::array<uint8_t, kReplySize> read;
    size_t at = AppendText(read.data(), reply, f::kType, f::kTypeEnd);
    std::memcpy(read.data() + at, reply.data() + f::kMac, f::kMacSize);
    at += f::kMacSize;
    at += AppendText(read.data() + at, reply, f::kIp, f::kIpEnd);
    at += AppendText(read.data() + at, reply, f::kName, f::kNameEnd);
    std::memcpy(read.data() + at, reply.data() + f::kHttpPort, f::kDvsChannels + 1 - f::kHttpPort);
    at += f::kDvsChannels + 1 - f::kHttpPort;
    const uint64_t key = SipHash24(key_, read.data(), at);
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
    std::vector<Slot> old =
        std::exchange(slots_, std::vector<Slot>(slots_.empty() ? kFirstSize : 2 * slots_.size()));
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
