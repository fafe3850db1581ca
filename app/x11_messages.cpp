// SPDX-License-Identifier: MIT
#include "app/x11_messages.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace vorlisk::x11 {
namespace {

// Finds another program's top-level window by its title and posts it a ClientMessage, and on the
// receiving side hands an event's bytes to DecodeWindowMessage. Display::Open connects and picks
// the root window, and the constructor interns the atoms that WindowTitle and PostMessage rely on.
// FindTopLevelWindow walks the tree with Children and compares titles. Own wraps replies, which
// xcb allocates with malloc, so that early returns free them too.
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// A null reply is fine here, since unique_ptr does not call its deleter on null.
template <typename Reply>
ReplyPtr<Reply> Own(Reply* reply) {
    return ReplyPtr<Reply>(reply, &std::free);
}

// Empty also when the query fails: windows belong to other clients and can vanish between two
// requests.
std::vector<xcb_window_t> Children(xcb_connection_t* connection, xcb_window_t window) {
    auto tree = Own(xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
    if (!tree)
        return {};
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    // Copied, because the array lies inside the reply, which is freed on return.
    return std::vector<xcb_window_t>(children,
                                     children + xcb_query_tree_children_length(tree.get()));
}

}  // namespace

xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name) {
    auto reply = Own(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
        nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Views only the 32 wire bytes; xcb's generic event struct is longer, with a field of the
// library's own at the end.
std::optional<WindowMessage> ReadWindowMessage(const xcb_generic_event_t* event,
                                               xcb_atom_t message_atom) {
    if (!event)
        return std::nullopt;
    static_assert(sizeof(xcb_client_message_event_t) == kEventSize);
    return DecodeWindowMessage(
        std::span<const uint8_t, kEventSize>(reinterpret_cast<const uint8_t*>(event), kEventSize),
        message_atom);
}

std::unique_ptr<Display> Display::Open() {
    if (!std::getenv("DISPLAY"))
        return nullptr;
    int screen_number = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screen_number);
    // xcb_connect returns an object even on failure, and that one has to be disconnected as well.
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // Steps to the screen that $DISPLAY names: ":0.1" gives number 1 and so one step. If the
    // server has fewer screens, rem reaches 0 and the open fails.
    for (int i = 0; i < screen_number && screens.rem; ++i) xcb_screen_next(&screens);
    if (!screens.rem) {
        xcb_disconnect(connection);
        return nullptr;
    }
    return std::unique_ptr<Display>(new Display(connection, screens.data->root));
}

// An atom that could not be interned is XCB_ATOM_NONE; WindowTitle then skips that property and
// PostMessage refuses.
Display::Display(xcb_connection_t* connection, xcb_window_t root)
    : connection_(connection),
      root_(root),
      net_wm_name_(InternAtom(connection, "_NET_WM_NAME")),
      utf8_string_(InternAtom(connection, "UTF8_STRING")),
      message_atom_(InternAtom(connection, kMessageAtomName)) {}

Display::~Display() {
    // A round trip first: the server may drop requests it has not handled when the connection
    // goes, and with them messages just posted.
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    xcb_disconnect(connection_);
}

std::optional<std::string> Display::WindowTitle(xcb_window_t window) const {
    // The EWMH title in UTF-8 first, the classic WM_NAME after it.
    const std::pair<xcb_atom_t, xcb_atom_t> properties[] = {{net_wm_name_, utf8_string_},
                                                            {XCB_ATOM_WM_NAME, XCB_ATOM_ANY}};
    for (const auto& [property, type] : properties) {
        if (property == XCB_ATOM_NONE)
            continue;
        // The length counts 32-bit units, so at most 4096 bytes of a title are read.
        auto reply = Own(xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, window, property, type, 0, 1024),
            nullptr));
        if (!reply || reply->format != 8 || reply->type == XCB_ATOM_NONE)
            continue;
        const char* value = static_cast<const char*>(xcb_get_property_value(reply.get()));
        // The value has no terminating zero, so its length must be passed.
        return std::string(value, xcb_get_property_value_length(reply.get()));
    }
    return std::nullopt;
}

// Looks through all direct children of the root before any frame, and no deeper than one level
// below a frame. A window without a readable title matches nothing, not even an empty `title`.
xcb_window_t Display::FindTopLevelWindow(const std::string& title) const {
    const std::vector<xcb_window_t> top_level = Children(connection_, root_);
    for (xcb_window_t window : top_level)
        if (WindowTitle(window) == title)
            return window;
    // A reparenting window manager puts each client window inside a frame of its own.
    for (xcb_window_t frame : top_level)
        for (xcb_window_t window : Children(connection_, frame))
            if (WindowTitle(window) == title)
                return window;
    return XCB_WINDOW_NONE;
}

bool Display::PostMessage(xcb_window_t window, const WindowMessage& message) const {
    if (message_atom_ == XCB_ATOM_NONE)
        return false;
    // Zeroed first, which leaves the last two data words at 0.
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = message_atom_;
    event.data.data32[0] = message.message;
    event.data.data32[1] = message.wparam;
    event.data.data32[2] = message.lparam;
    xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&event));
    // True means the request was written to the connection. A window that is already gone is not
    // noticed here, as the server reports that error later.
    return xcb_flush(connection_) > 0;
}

}  // namespace vorlisk::x11
