// SPDX-License-Identifier: MIT
#pragma once
// What the window's command tests share: device-list rows and a stand-in operator that
// answers the message boxes a command opens, and what the window's size tests measure.
#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QHeaderView>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include "app/progress_dialog.h"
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
    return folder.filePath(QStringLiteral("vorlisk.ini"));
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

// Answers each message box a command opens with OK and keeps its text. It acts when the box
// is shown: the answer is queued into the box's own event loop, so nothing waits or polls.
class ModalAnswers : public QObject {
  public:
    // `answer`: the button pressed where a box offers it (a question's Cancel); OK elsewhere.
    explicit ModalAnswers(QMessageBox::StandardButton answer = QMessageBox::Ok) : answer_(answer) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~ModalAnswers() override { QCoreApplication::instance()->removeEventFilter(this); }
    QStringList messages;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box && event->type() == QEvent::Show) {
            messages << box->text();
            QAbstractButton* button =
                box->button(answer_) ? box->button(answer_) : box->button(QMessageBox::Ok);
            QMetaObject::invokeMethod(
                box, [button] { button->click(); }, Qt::QueuedConnection);
        }
        return false;
    }

  private:
    QMessageBox::StandardButton answer_;
};

// What the progress dialog of a command names, from the moment it shows; with `cancel`, it
// presses Cancel as soon as the dialog is up.
class ProgressWatch : public QObject {
  public:
    explicit ProgressWatch(bool cancel = false) : cancel_(cancel) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~ProgressWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
    QStringList labels;
    int dialogs = 0;
    std::function<void(int permille)> on_bar;  // each value a bar of the dialog takes
    // Each new label, once the dialog's bars have taken their values for it.
    std::function<void(CTaskDialog& dialog, const QString& label)> on_label;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = qobject_cast<CTaskDialog*>(watched);
        if (!dialog || event->type() != QEvent::Show)
            return false;
        ++dialogs;
        labels << dialog->Label();
        connect(dialog, &CTaskDialog::LabelChanged, this, [this, dialog](const QString& text) {
            labels << text;
            if (on_label)
                QMetaObject::invokeMethod(
                    this,
                    [this, target = QPointer<CTaskDialog>(dialog), text] {
                        if (target)
                            on_label(*target, text);
                    },
                    Qt::QueuedConnection);
        });
        for (auto* bar : dialog->findChildren<QProgressBar*>())
            connect(bar, &QProgressBar::valueChanged, this, [this](int permille) {
                if (on_bar)
                    on_bar(permille);
            });
        if (cancel_)
            QMetaObject::invokeMethod(
                this, [target = QPointer<CTaskDialog>(dialog)] { PressCancel(target); },
                Qt::QueuedConnection);
        return false;
    }

  private:
    static void PressCancel(CTaskDialog* dialog) {
        if (auto* buttons = dialog ? dialog->findChild<QDialogButtonBox*>() : nullptr)
            buttons->button(QDialogButtonBox::Cancel)->click();
    }
    bool cancel_;
};

// Saves the window as NAME.png where VORLISK_ARTIFACTS names a folder; nothing without it.
inline void SaveScreenshot(QWidget& window, const QString& name) {
    const QString folder = qEnvironmentVariable("VORLISK_ARTIFACTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    QCoreApplication::sendPostedEvents();  // scroll bars and item layout settle on posted events
    const QString path = QDir(folder).filePath(name + ".png");
    QVERIFY2(window.grab().save(path, "PNG"), qPrintable(path));
}

}  // namespace window_test
