#pragma once
// What the window's command tests share: device-list rows and a stand-in operator that
// answers the modal dialogs a command opens.
#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QMessageBox>
#include <QScrollArea>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include "app/vorlisk_dlg.h"
#include "controls/sort_list_ctrl.h"
#include "core/discovery/device_row.h"

namespace window_test {

// The nine texts of a row; only the address and HTTP port matter to the commands.
inline QStringList RowTexts(const QString& ip, const QString& port) {
    QStringList texts(vorlisk::kColumnCount);
    texts[vorlisk::kColumnIp] = ip;
    texts[vorlisk::kColumnHttpPort] = port;
    return texts;
}

// A profile in a folder that lives as long as the test program: the window writes its size and
// column widths there when it closes.
inline QString ScratchProfilePath() {
    static const QTemporaryDir folder;
    return folder.filePath(QStringLiteral("vorlisk.conf"));
}

// How many list rows the operator sees: the part of the list's viewport that the window's
// scrolled content area shows, in rows.
inline int VisibleListRows(const CVorliskDlg& dialog) {
    QWidget* rows = dialog.DeviceList()->viewport();
    QWidget* shown = dialog.ContentArea()->viewport();
    const QRect in_view =
        QRect(rows->mapTo(shown, QPoint(0, 0)), rows->size()).intersected(shown->rect());
    return in_view.height() / dialog.DeviceList()->verticalHeader()->defaultSectionSize();
}

// True when every column of the list lies inside its viewport.
inline bool AllColumnsShown(const CVorliskDlg& dialog) {
    const QHeaderView* header = dialog.DeviceList()->horizontalHeader();
    const int last = header->count() - 1;
    return header->sectionViewportPosition(0) >= 0 &&
           header->sectionViewportPosition(last) + header->sectionSize(last) <=
               dialog.DeviceList()->viewport()->width();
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
