// SPDX-License-Identifier: MIT
#include "ui/window_keys.h"

#include <gtest/gtest.h>

namespace vorlisk::ui {
namespace {

struct KeyCase {
    const char* name;
    WindowKey key;
    KeyModifiers modifiers;
    KeyPlace place;
    KeyAction wanted;
};

constexpr KeyModifiers kPlain{};
constexpr KeyModifiers kCtrl{.control = true};
constexpr KeyModifiers kShift{.shift = true};
constexpr KeyModifiers kAlt{.alt = true};

TEST(MainWindowKeys, EnterSearchesEscapeOnlyEmptiesTheFilter) {
    const KeyCase cases[] = {
        {"Enter on a button or a field", WindowKey::kEnter, kPlain, KeyPlace::kElsewhere,
         KeyAction::kSearch},
        {"Enter in the filter", WindowKey::kEnter, kPlain, KeyPlace::kFilter, KeyAction::kSearch},
        {"Shift+Enter", WindowKey::kEnter, kShift, KeyPlace::kElsewhere, KeyAction::kSearch},
        {"Ctrl+Enter hands off", WindowKey::kEnter, kCtrl, KeyPlace::kElsewhere,
         KeyAction::kHandOff},
        {"Ctrl+Enter in the filter", WindowKey::kEnter, kCtrl, KeyPlace::kFilter,
         KeyAction::kHandOff},
        {"Alt+Enter", WindowKey::kEnter, kAlt, KeyPlace::kElsewhere, KeyAction::kNothing},
        {"Escape in the filter", WindowKey::kEscape, kPlain, KeyPlace::kFilter,
         KeyAction::kClearFilter},
        {"Escape elsewhere never closes", WindowKey::kEscape, kPlain, KeyPlace::kElsewhere,
         KeyAction::kNothing},
        {"Shift+Escape in the filter", WindowKey::kEscape, kShift, KeyPlace::kFilter,
         KeyAction::kNothing},
        {"another key", WindowKey::kOther, kPlain, KeyPlace::kElsewhere, KeyAction::kPassOn},
        {"another key with Ctrl", WindowKey::kOther, kCtrl, KeyPlace::kFilter, KeyAction::kPassOn},
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(MainWindowKeyAction(c.key, c.modifiers, c.place), c.wanted) << c.name;
}

}  // namespace
}  // namespace vorlisk::ui
