// SPDX-License-Identifier: MIT
#pragma once
// The window message an X11 event carries, read from the event's 32 wire bytes without a
// display connection, so that an event from another client is checked by a function of its own.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace vorlisk::x11 {

struct WindowMessage {
    uint32_t message = 0;
    uint32_t wparam = 0;
    uint32_t lparam = 0;
};

constexpr size_t kEventSize = 32;
constexpr uint8_t kClientMessageEvent = 33;  // the X protocol's ClientMessage code

// The message of a ClientMessage event of format 32 whose type is `message_atom` (in the
// connection's byte order, as the client library hands events over); nullopt for any other.
std::optional<WindowMessage> DecodeWindowMessage(std::span<const uint8_t, kEventSize> event,
                                                 uint32_t message_atom);

}  // namespace vorlisk::x11
