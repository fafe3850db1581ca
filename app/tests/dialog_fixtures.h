// SPDX-License-Identifier: MIT
#pragma once
// For the end-to-end tests that answer the window's dialogs: a dialog acted on as it shows,
// message boxes closed and kept, OK pressed, a row menu entry chosen, an address typed.
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "app/vorlisk_dlg.h"
#include "controls/ip_address_edit.h"

namespace e2e_test {

// Runs `act` on the dialog named `name` once it shows, from the dialog's own event loop.
class OnDialogShown : public QObject {
  public:
    OnDialogShown(const QString& name, std::function<void(QDialog&)> act)
        : name_(name), act_(std::move(act)) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~OnDialogShown() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool shown = false;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (!dialog || event->type() != QEvent::Show || dialog->objectName() != name_ || shown)
            return false;
        shown = true;
        QMetaObject::invokeMethod(
            dialog, [this, dialog] { act_(*dialog); }, Qt::QueuedConnection);
        return false;
    }

  private:
    QString name_;
    std::function<void(QDialog&)> act_;
};

// Closes every message box as it shows and keeps its text.
class MessagesTold : public QObject {
  public:
    MessagesTold() { QCoreApplication::instance()->installEventFilter(this); }
    ~MessagesTold() override { QCoreApplication::instance()->removeEventFilter(this); }
    QStringList texts;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (!box || event->type() != QEvent::Show)
            return false;
        texts << box->text();
        QMetaObject::invokeMethod(
            box, [box] { box->reject(); }, Qt::QueuedConnection);
        return false;
    }
};

inline void ClickOk(QDialog& dialog) {
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

// The row menu's entry with `text`, as the operator would choose it.
inline void ChooseFromRowMenu(CVorliskDlg& dialog, int row, const QString& text) {
    QMenu menu;
    dialog.FillDeviceListMenu(menu, row);
    for (QAction* action : menu.actions())
        if (action->text() == text)
            return action->trigger();
    QFAIL(qPrintable("no row menu entry " + text));
}

// Types `address` into `field` part by part, over what it shows, as the operator does.
inline void TypeAddress(CIpAddressEdit& field, const QString& address) {
    const QStringList parts = address.split('.');
    for (int i = 0; i < parts.size(); ++i) {
        field.Octet(i)->selectAll();
        QTest::keyClicks(field.Octet(i), parts[i]);
    }
}

}  // namespace e2e_test
