// SPDX-License-Identifier: MIT
#include "app/window_message.h"

#include <cstring>

namespace vorlisk::x11 {
namespace {

// ClientMessage layout: code, format, sequence, window, type, then five 32-bit data words.
constexpr size_t kFormatOffset = 1;
constexpr size_t kTypeOffset = 8;
constexpr size_t kDataOffset = 12;
constexpr uint8_t kSentFlag = 0x80;  // set on events that came through SendEvent

uint32_t Word(std::span<const uint8_t, kEventSize> event, size_t offset) {
    uint32_t value;
    std::memcpy(&value, event.data() + offset, sizeof value);
    return value;
}

}  // namespace

std::optional<WindowMessage> DecodeWindowMessage(std::span<const uint8_t, kEventSize> event,
                                                 uint32_t message_atom) {
    if (message_atom == 0 || (event[0] & ~kSentFlag) != kClientMessageEvent ||
        event[kFormatOffset] != 32 || Word(event, kTypeOffset) != message_atom)
        return std::nullopt;
    return WindowMessage{Word(event, kDataOffset), Word(event, kDataOffset + 4),
                         Word(event, kDataOffset + 8)};
}

}  // namespace vorlisk::x11
