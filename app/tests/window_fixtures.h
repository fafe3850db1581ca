#pragma once
// What the window's command tests share: device-list rows and a stand-in operator that
// answers the modal dialogs a command opens.
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

#include "core/discovery/device_row.h"

namespace window_test {

// The nine texts of a row; only the address and HTTP port matter to the commands.
inline QStringList RowTexts(const QString& ip, const QString& port) {
    QStringList texts(vorlisk::kColumnCount);
    texts[vorlisk::kColumnIp] = ip;
    texts[vorlisk::kColumnHttpPort] = port;
    return texts;
}

// Answers every modal dialog while a command runs: the file dialog with `choice` (empty:
// Cancel), each message box with OK, keeping its text. Progress dialogs are left alone.
class ModalAnswers : public QObject {
  public:
    explicit ModalAnswers(QString choice = {}) : choice_(std::move(choice)) {
        connect(&timer_, &QTimer::timeout, this, [this] { Answer(); });
        timer_.start(10);
    }
    QStringList messages;

  private:
    void Answer() {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            if (choice_.isEmpty()) {
                files->reject();
            } else {
                files->selectFile(choice_);
                QMetaObject::invokeMethod(files, "accept");  // protected in QFileDialog
            }
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            messages << box->text();
            box->accept();
        }
    }
    QString choice_;
    QTimer timer_;
};

}  // namespace window_test
