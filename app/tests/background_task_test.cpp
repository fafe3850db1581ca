// A slow command's progress dialog: it stays until the work ends unless the work can be
// cancelled, and one command runs at a time.
#include <QProgressDialog>
#include <QTimer>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <thread>

#include "app/background_task.h"

namespace {

using namespace std::chrono_literals;

// Presses Escape on the progress dialog once it shows, and notes what the dialog did then.
struct EscapePresser {
    bool pressed = false;
    bool visible_after = false;
    void Start() {
        QTimer::singleShot(20, [this] {
            auto* dialog = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return Start();
            QTest::keyClick(dialog, Qt::Key_Escape);
            pressed = true;
            visible_after = dialog->isVisible();
        });
    }
};

}  // namespace

class BackgroundTaskTest : public QObject {
    Q_OBJECT

  private slots:
    void EscapeDoesNotEndAnUncancellableTask() {
        QWidget window;
        EscapePresser escape;
        escape.Start();
        std::atomic<bool> released{false};
        QTimer::singleShot(900, [&] { released = true; });
        const int result = RunInBackground(&window, "Working", [&](TaskControl&) {
            while (!released) std::this_thread::sleep_for(5ms);
            return 7;
        });
        QCOMPARE(result, 7);
        QVERIFY(escape.pressed);
        QVERIFY(escape.visible_after);
        QVERIFY(!BackgroundTaskRunning());
    }

    void EscapeCancelsACancellableTask() {
        QWidget window;
        EscapePresser escape;
        escape.Start();
        const bool cancelled =
            RunInBackground(&window, "Uploading",
                            [](TaskControl& control) {
                                for (int i = 0; i < 1000 && !control.Cancelled(); ++i)
                                    std::this_thread::sleep_for(10ms);
                                return control.Cancelled();
                            },
                            {true, true});
        QVERIFY(cancelled);
        QVERIFY(escape.pressed);
    }
};

QTEST_MAIN(BackgroundTaskTest)
#include "background_task_test.moc"
