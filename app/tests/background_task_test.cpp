// SPDX-License-Identifier: MIT
// A slow command's progress dialog: it stays until the work ends unless the work can be
// cancelled, and one command runs at a time.
#include <QPointer>
#include <QtTest>
#include <chrono>
#include <future>

#include "app/background_task.h"
#include "app/progress_dialog.h"

namespace {

using namespace std::chrono_literals;

// A bound that only a broken dialog reaches: the work never waits on time otherwise.
constexpr auto kNoDialogBound = 60s;

// Presses Escape on the progress dialog as soon as it is shown, notes whether the dialog
// stayed, and then lets the work go on. The press is queued from the dialog's show, so it
// comes before the window system has made the dialog the active window.
class EscapeOnProgress : public QObject {
  public:
    EscapeOnProgress() { QCoreApplication::instance()->installEventFilter(this); }
    ~EscapeOnProgress() override { QCoreApplication::instance()->removeEventFilter(this); }

    // For the work: true once Escape has been pressed.
    bool WaitForPress() const {
        return pressed_.wait_for(kNoDialogBound) == std::future_status::ready;
    }

    bool pressed = false;
    bool visible_after = false;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = qobject_cast<CTaskDialog*>(watched);
        if (dialog && event->type() == QEvent::Show && !queued_) {
            queued_ = true;
            QMetaObject::invokeMethod(
                this, [this, target = QPointer<CTaskDialog>(dialog)] { Press(target); },
                Qt::QueuedConnection);
        }
        return false;
    }

  private:
    void Press(CTaskDialog* dialog) {
        if (dialog) {
            QTest::keyClick(dialog, Qt::Key_Escape);
            pressed = true;
            visible_after = dialog->isVisible();
        }
        press_.set_value();
    }

    bool queued_ = false;
    std::promise<void> press_;
    std::shared_future<void> pressed_ = press_.get_future().share();
};

}  // namespace

class BackgroundTaskTest : public QObject {
    Q_OBJECT

  private slots:
    void EscapeDoesNotEndAnUncancellableTask() {
        QWidget window;
        EscapeOnProgress escape;
        const int result = RunInBackground(
            &window, "Working", [&](TaskControl&) { return escape.WaitForPress() ? 7 : -1; });
        QCOMPARE(result, 7);
        QVERIFY(escape.pressed);
        QVERIFY(escape.visible_after);
        QVERIFY(!BackgroundTaskRunning());
    }

    void EscapeCancelsACancellableTask() {
        QWidget window;
        EscapeOnProgress escape;
        const bool cancelled = RunInBackground(
            &window, "Uploading",
            [&](TaskControl& control) { return escape.WaitForPress() && control.Cancelled(); },
            {true, true});
        QVERIFY(escape.pressed);
        QVERIFY(cancelled);
        QVERIFY(!escape.visible_after);
    }
};

QTEST_MAIN(BackgroundTaskTest)
#include "background_task_test.moc"
