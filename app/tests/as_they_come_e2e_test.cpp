// SPDX-License-Identifier: MIT
// "Assign as they come" against simulated devices (run inside a namespace topology by
// as_they_come_netns_test.py, which connects the devices): chosen from the row menu, the
// factory address and the start typed into the form; the running list's lines go to stdout for
// the script, which connects the next device on them. Once the devices the script names are
// done, Cancel on the progress dialog ends the loop, and a new search shows them at their new
// addresses.
#include <QApplication>
#include <QTest>
#include <cstdio>

#include "app/as_they_come_form.h"
#include "app/progress_dialog.h"
#include "app/tests/dialog_fixtures.h"
#include "app/tests/e2e_fixtures.h"

namespace {

using e2e_test::kListTimeoutMs;
using e2e_test::RowOf;
using e2e_test::Setting;

void Say(const char* what, const QString& text) {
    std::printf("%s: %s\n", what, text.toUtf8().constData());
    std::fflush(stdout);
}

// Presses Cancel on the next progress dialog that shows once `armed` is set.
class CancelNextProgress : public QObject {
  public:
    CancelNextProgress() { QCoreApplication::instance()->installEventFilter(this); }
    ~CancelNextProgress() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool armed = false;
    bool pressed = false;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = qobject_cast<CTaskDialog*>(watched);
        if (!armed || pressed || !dialog || event->type() != QEvent::Show)
            return false;
        pressed = true;
        QMetaObject::invokeMethod(
            dialog, [dialog] { dialog->Cancel(); }, Qt::QueuedConnection);
        return false;
    }
};

}  // namespace

class AsTheyComeEndToEndTest : public QObject {
    Q_OBJECT

  private slots:
    void DevicesOneAtATime() {
        const QString factory = Setting("VORLISK_E2E_FACTORY_IP");
        const QString start = Setting("VORLISK_E2E_START");
        const QStringList wanted = Setting("VORLISK_E2E_DONE").split(" / ");
        QVERIFY2(!factory.isEmpty() && !start.isEmpty(), "run by as_they_come_netns_test.py");

        e2e_test::MessagesTold told;
        CVorliskDlg dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        e2e_test::OnDialogShown form(QStringLiteral("as_they_come_form"), [&](QDialog& shown) {
            e2e_test::TypeAddress(*shown.findChild<CIpAddressEdit*>("as_they_come_factory"),
                                  factory);
            e2e_test::TypeAddress(*shown.findChild<CIpAddressEdit*>("assign_start"), start);
            e2e_test::ClickOk(shown);
        });
        QStringList done;
        CancelNextProgress cancel;
        e2e_test::OnDialogShown list(QStringLiteral("as_they_come_list"), [&](QDialog& shown) {
            auto* running = qobject_cast<CAsTheyComeList*>(&shown);
            QVERIFY(running);
            connect(running, &CAsTheyComeList::WaitingChanged, this,
                    [](const QString& text) { Say("waiting", text); });
            connect(running, &CAsTheyComeList::DeviceDone, this, [&](const QString& text) {
                Say("done", text);
                done << text;
                cancel.armed = done.size() >= wanted.size();
            });
        });
        e2e_test::ChooseFromRowMenu(dialog, -1, QString::fromUtf16(u"Assign as they come\u2026"));

        QVERIFY(form.shown && list.shown);
        QVERIFY2(cancel.pressed, qPrintable(dialog.StatusText()));
        QCOMPARE(done, wanted);
        QCOMPARE(told.texts.size(), 1);
        QVERIFY2(told.texts[0].startsWith(QString("Assign as they come ended: %1 devices set, %1 "
                                                  "confirmed")
                                              .arg(wanted.size())),
                 qPrintable(told.texts[0]));
        // The new search that follows lists the devices at their new addresses.
        for (const QString& line : wanted) {
            const QString new_ip = line.section(QChar(0x2192), 1).section(':', 0, 0).trimmed();
            QTRY_VERIFY_WITH_TIMEOUT(RowOf(*dialog.DeviceList(), new_ip) >= 0, kListTimeoutMs);
        }
        QTest::mouseClick(dialog.Control(vorlisk::ui::IDC_CLOSE), Qt::LeftButton);
        QVERIFY(dialog.ShutDownDone());
    }
};

QTEST_MAIN(AsTheyComeEndToEndTest)
#include "as_they_come_e2e_test.moc"
