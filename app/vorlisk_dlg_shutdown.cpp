// SPDX-License-Identifier: MIT
// The window's shut-down and the close request from other programs.
#include <QtGui/qguiapplication_platform.h>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QTimer>

#include "app/background_task.h"
#include "app/vorlisk_dlg.h"
#include "app/x11_messages.h"

namespace {

constexpr int kClosePollMs = 50;

}  // namespace

void CVorliskDlg::ShutDown() {
    if (shut_down_)
        return;
    shut_down_ = true;
    session_->ShutDown();
}

void CVorliskDlg::OnClose() {
    SaveLayout();
    ShutDown();
    QDialog::done(QDialog::Rejected);
}

void CVorliskDlg::OnCloseButton() {
    SaveLayout();
    ShutDown();
    QDialog::done(QDialog::Accepted);
}

void CVorliskDlg::closeEvent(QCloseEvent* event) {
    event->ignore();
    // A command still runs on a worker; close as soon as it has finished.
    if (BackgroundTaskRunning()) {
        QTimer::singleShot(kClosePollMs, this, &CVorliskDlg::close);
        return;
    }
    OnClose();
}

void CVorliskDlg::OnCloseRequest() {
    if (!environment_.soft_mode)
        return;
    // A question still open is answered with Cancel first, so that nothing is sent after the
    // window has gone.
    for (QMessageBox* box : findChildren<QMessageBox*>())
        if (box->isVisible())
            box->done(QMessageBox::Cancel);
    close();
}

void CVorliskDlg::ListenForWindowMessages() {
    // Other platforms (offscreen included) may offer an X11 interface without a connection.
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 && x11->connection())
        message_atom_ = vorlisk::x11::InternAtom(x11->connection(), vorlisk::x11::kMessageAtomName);
}

bool CVorliskDlg::nativeEvent(const QByteArray& event_type, void* message, qintptr* result) {
    if (event_type == "xcb_generic_event_t") {
        auto window_message = vorlisk::x11::ReadWindowMessage(
            static_cast<const xcb_generic_event_t*>(message), message_atom_);
        if (window_message) {
            if (window_message->message == WM_CLOSE_REQUEST)
                QMetaObject::invokeMethod(this, &CVorliskDlg::OnCloseRequest, Qt::QueuedConnection);
            // Ours, whatever its number: the toolkit has nothing to do with it.
            *result = 0;
            return true;
        }
    }
    return QDialog::nativeEvent(event_type, message, result);
}
