// SPDX-License-Identifier: MIT
// libFuzzer target for the X11 events the window reads: 32 event bytes from another client.
// Property: an event is a message exactly when it is a format-32 ClientMessage of our atom.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "app/window_message.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vorlisk::x11;
    uint8_t event[kEventSize] = {};
    std::memcpy(event, data, size < kEventSize ? size : kEventSize);
    uint32_t type;
    std::memcpy(&type, event + 8, sizeof type);
    const bool ours = type != 0 && (event[0] & 0x7F) == kClientMessageEvent && event[1] == 32;
    const auto message = DecodeWindowMessage(event, type);
    if (message.has_value() != ours || DecodeWindowMessage(event, type + 1).has_value() ||
        DecodeWindowMessage(event, 0))
        __builtin_trap();
    if (message) {
        uint32_t words[3];
        std::memcpy(words, event + 12, sizeof words);
        if (message->message != words[0] || message->wparam != words[1] ||
            message->lparam != words[2])
            __builtin_trap();
    }
    return 0;
}
