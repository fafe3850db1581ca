#pragma once
// What the window's command tests share: device-list rows and a stand-in operator that
// answers the message boxes a command opens.
#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QMessageBox>
#include <QStringList>

#include "core/discovery/device_row.h"

namespace window_test {

// The nine texts of a row; only the address and HTTP port matter to the commands.
inline QStringList RowTexts(const QString& ip, const QString& port) {
    QStringList texts(vorlisk::kColumnCount);
    texts[vorlisk::kColumnIp] = ip;
    texts[vorlisk::kColumnHttpPort] = port;
    return texts;
}

// Answers each message box a command opens with OK and keeps its text. It acts when the box
// is shown: the answer is queued into the box's own event loop, so nothing waits or polls.
class ModalAnswers : public QObject {
  public:
    ModalAnswers() { QCoreApplication::instance()->installEventFilter(this); }
    ~ModalAnswers() override { QCoreApplication::instance()->removeEventFilter(this); }
    QStringList messages;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box && event->type() == QEvent::Show) {
            messages << box->text();
            QMetaObject::invokeMethod(
                box, [box] { box->button(QMessageBox::Ok)->click(); }, Qt::QueuedConnection);
        }
        return false;
    }
};

}  // namespace window_test
