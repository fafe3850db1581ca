// SPDX-License-Identifier: MIT
#pragma once
// Window messages between programs on X11: a ClientMessage to a top-level window found by its
// title. Layout: format 32, type atom "VORLISK_WINDOW_MESSAGE", data.l[0] the message number,
// data.l[1] wParam, data.l[2] lParam, data.l[3] and data.l[4] zero; sent with no event mask, so
// it goes to the client that created the window.
#include <xcb/xcb.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/window_message.h"

namespace vorlisk::x11 {

constexpr const char* kMessageAtomName = "VORLISK_WINDOW_MESSAGE";

// The atom of `name` on `connection`; 0 when it cannot be interned.
xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name);

// The window message an event carries, when it is one of ours.
std::optional<WindowMessage> ReadWindowMessage(const xcb_generic_event_t* event,
                                               xcb_atom_t message_atom);

// A connection of our own to the display of $DISPLAY; closed when dropped.
class Display {
  public:
    static std::unique_ptr<Display> Open();  // nullptr without a display
    ~Display();

    xcb_connection_t* Connection() const { return connection_; }
    xcb_window_t Root() const { return root_; }
    // A top-level window whose title (UTF-8) is `title`, also below a window manager's frame;
    // XCB_WINDOW_NONE when there is none.
    xcb_window_t FindTopLevelWindow(const std::string& title) const;
    // Sends and flushes; the receiver handles it in its own time.
    bool PostMessage(xcb_window_t window, const WindowMessage& message) const;

  private:
    Display(xcb_connection_t* connection, xcb_window_t root);
    std::optional<std::string> WindowTitle(xcb_window_t window) const;

    xcb_connection_t* connection_;
    xcb_window_t root_;
    xcb_atom_t net_wm_name_;
    xcb_atom_t utf8_string_;
    xcb_atom_t message_atom_;
};

}  // namespace vorlisk::x11
