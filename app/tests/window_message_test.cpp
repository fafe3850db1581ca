// SPDX-License-Identifier: MIT
// The window-message decoder on event bytes, without a display.
#include "app/window_message.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

using vorlisk::x11::DecodeWindowMessage;
using vorlisk::x11::kEventSize;

// Builds raw X11 events that match in every field by default, then varies single fields to see
// what the decoder takes or refuses.
constexpr uint32_t kAtom = 0x1234;

struct EventFields {
    uint8_t code = vorlisk::x11::kClientMessageEvent;
    uint8_t format = 32;
    uint32_t type = kAtom;
};

std::array<uint8_t, kEventSize> MakeEvent(const EventFields& fields) {
    std::array<uint8_t, kEventSize> event{};
    event[0] = fields.code;
    event[1] = fields.format;
    // The type at byte 8 and the data words from byte 12 follow X11's ClientMessage layout.
    std::memcpy(&event[8], &fields.type, 4);
    const uint32_t words[3] = {6024, 7, 9};
    std::memcpy(&event[12], words, sizeof words);
    return event;
}

TEST(WindowMessage, ReadsTheThreeWordsOfOurClientMessage) {
    // X11 sets the top bit of the code on events sent with SendEvent, so 33 also arrives as 161
    // and both must decode.
    for (uint8_t code : {uint8_t{33}, uint8_t{33 | 0x80}}) {
        auto message = DecodeWindowMessage(MakeEvent({.code = code}), kAtom);
        ASSERT_TRUE(message) << int(code);
        EXPECT_EQ(message->message, 6024u);
        EXPECT_EQ(message->wparam, 7u);
        EXPECT_EQ(message->lparam, 9u);
    }
}

TEST(WindowMessage, IgnoresOtherEvents) {
    // In the last case type and atom are both 0 and so match each other, which means the decoder
    // must refuse atom 0 itself.
    const struct {
        const char* what;
        EventFields fields;
        uint32_t atom;
    } cases[] = {
        {"another event", {.code = 12}, kAtom},
        {"format 8", {.format = 8}, kAtom},
        {"another type", {.type = kAtom + 1}, kAtom},
        {"no atom interned", {.type = 0}, 0},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(DecodeWindowMessage(MakeEvent(c.fields), c.atom)) << c.what;
}

}  // namespace
