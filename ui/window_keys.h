// SPDX-License-Identifier: MIT
#pragma once
// What Enter and Escape do in the main window, whichever toolkit draws it and wherever the
// focus is: the one place that decides, so that both windows answer these keys alike.
namespace vorlisk::ui {

enum class WindowKey { kEnter, kEscape, kOther };

struct KeyModifiers {
    bool control = false;
    bool shift = false;
    bool alt = false;
};

// Where the focus is when the key comes.
enum class KeyPlace { kFilter, kElsewhere };

enum class KeyAction {
    kPassOn,       // the focused control's own handling (Space on a button presses it)
    kSearch,       // the Search command
    kHandOff,      // the selected rows to the client program (Ctrl+Enter)
    kClearFilter,  // the filter field emptied
    kNothing,      // taken, and nothing happens: a button never presses, the window stays open
};

KeyAction MainWindowKeyAction(WindowKey key, KeyModifiers modifiers, KeyPlace place);

}  // namespace vorlisk::ui
