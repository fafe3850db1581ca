// SPDX-License-Identifier: MIT
#include "ui/window_keys.h"

namespace vorlisk::ui {

KeyAction MainWindowKeyAction(WindowKey key, KeyModifiers modifiers, KeyPlace place) {
    switch (key) {
        case WindowKey::kEnter:
            // Enter with Ctrl or Alt is no search: Ctrl+Enter hands off, Alt+Enter does nothing.
            if (modifiers.alt)
                return KeyAction::kNothing;
            return modifiers.control ? KeyAction::kHandOff : KeyAction::kSearch;
        case WindowKey::kEscape: {
            const bool plain = !modifiers.control && !modifiers.shift && !modifiers.alt;
            return plain && place == KeyPlace::kFilter ? KeyAction::kClearFilter
                                                       : KeyAction::kNothing;
        }
        case WindowKey::kOther:
            break;
    }
    return KeyAction::kPassOn;
}

}  // namespace vorlisk::ui
