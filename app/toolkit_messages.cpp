// SPDX-License-Identifier: MIT
#include "app/toolkit_messages.h"

#include <QString>
#include <QtGlobal>
#include <cstring>

#include "core/common/trace.h"

namespace {

// The X11 platform plugin's category and the start of its warning.
constexpr const char* kX11Category = "qt.qpa.xcb";
constexpr const char* kUnhandledClientMessage = "Unhandled client message";

// Filled by RouteToolkitMessages; Route passes on whatever it does not divert.
QtMessageHandler previous_handler = nullptr;

void Route(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // Both category and opening words must match, so other warnings of the plugin still pass. The
    // category may be null, hence the test before strcmp.
    if (context.category && std::strcmp(context.category, kX11Category) == 0 &&
        message.startsWith(QLatin1String(kUnhandledClientMessage))) {
        vorlisk::Trace("X11: " + message.toStdString());
        return;
    }
    previous_handler(type, context, message);
}

}  // namespace

// Call once: a second call would store Route as its own predecessor.
void RouteToolkitMessages() {
    previous_handler = qInstallMessageHandler(Route);
}
