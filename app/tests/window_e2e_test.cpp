// SPDX-License-Identifier: MIT
// The window against simulated devices (run inside a namespace topology by window_netns_test.py):
// Search lists them, a row click fills Old IP, the new settings are clicked and typed in as an
// operator does, Modify IP moves the device and its row, marked until then, follows it to its
// new address without a Search; a new Search shows it there too. Saves screenshots of the
// listed devices and of the row while it changes.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/tests/e2e_fixtures.h"
#include "controls/ip_address_edit.h"

using namespace vorlisk::ui;

namespace {

using e2e_test::kListTimeoutMs;
using e2e_test::RowOf;
using e2e_test::Setting;

void Click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton);
}

CIpAddressEdit* Field(const CVorliskDlg& dialog, int id) {
    return static_cast<CIpAddressEdit*>(dialog.Control(id));
}

// Keys go where the focus is, as the operator's do.
void TypeAtFocus(const QString& text) {
    for (QChar c : text) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}

void PressAtFocus(Qt::Key key) {
    QTest::keyClick(QApplication::focusWidget(), key);
}

// A click into the middle of the address's first part, then the address typed.
void ClickAndType(CIpAddressEdit* edit, const QString& address) {
    QLineEdit* part = edit->Octet(0);
    QTest::mouseClick(part, Qt::LeftButton, {}, part->rect().center());
    TypeAtFocus(address);
}

}  // namespace

class WindowEndToEndTest : public QObject {
    Q_OBJECT

  private slots:
    void SearchModifySearch() {
        const int devices = Setting("VORLISK_E2E_DEVICES").toInt();
        const QString old_ip = Setting("VORLISK_E2E_OLD_IP");
        const QString new_ip = Setting("VORLISK_E2E_NEW_IP");
        QVERIFY2(devices > 0 && !old_ip.isEmpty() && !new_ip.isEmpty(),
                 "run by window_netns_test.py");

        const QString mask = Setting("VORLISK_E2E_MASK");
        const QString gateway = Setting("VORLISK_E2E_GATEWAY");
        QVERIFY2(!mask.isEmpty() && !gateway.isEmpty(), "run by window_netns_test.py");

        CVorliskDlg dialog;
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        CSortListCtrl* list = dialog.DeviceList();

        Click(dialog.Control(IDC_SEARCH));
        QTRY_COMPARE_WITH_TIMEOUT(list->rowCount(), devices, kListTimeoutMs);
        list->OnColumnClick(vorlisk::kColumnIp);

        const QString screenshot = Setting("VORLISK_E2E_SCREENSHOT");
        if (!screenshot.isEmpty()) {
            const QImage image = e2e_test::ShownWindow(dialog);
            QVERIFY(!image.isNull());
            QVERIFY(image.save(screenshot, "PNG"));
            // The shaded title band and the grey body are on screen.
            QVERIFY(qBlue(image.pixel(200, 3)) > qRed(image.pixel(200, 3)));
            QCOMPARE(image.pixelColor(2, image.height() / 2), QColor(192, 192, 192));
        }

        const int row = RowOf(*list, old_ip);
        QVERIFY(row >= 0);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(row, vorlisk::kColumnIp)).center());
        QCOMPARE(Field(dialog, IDC_OLD_IP)->Text(), old_ip);

        // New IP after a click; the mask and gateway after Tab, typed over what they show.
        ClickAndType(Field(dialog, IDC_NEW_IP), new_ip);
        PressAtFocus(Qt::Key_Tab);
        TypeAtFocus(mask);
        PressAtFocus(Qt::Key_Tab);
        TypeAtFocus(gateway);
        QCOMPARE(Field(dialog, IDC_NEW_IP)->Text(), new_ip);
        QCOMPARE(Field(dialog, IDC_SUBNET_MASK)->Text(), mask);
        QCOMPARE(Field(dialog, IDC_GATEWAY)->Text(), gateway);
        const QString mac = list->CellText(row, vorlisk::kColumnMac);
        const auto ip_cell = [&](int at) {
            return list->model()->index(at, vorlisk::kColumnIp).data().toString();
        };
        Click(dialog.Control(IDC_MODIFY_IP));
        // Marked as soon as the change is out: no answer is listed before the event loop runs.
        QCOMPARE(ip_cell(row), old_ip + ", changing to " + new_ip);
        QCOMPARE(list->rowCount(), devices);  // the follow-up search keeps the list
        if (const QString marked = Setting("VORLISK_E2E_CHANGING_SCREENSHOT"); !marked.isEmpty()) {
            list->resizeColumnToContents(vorlisk::kColumnIp);  // as the operator widens it
            QVERIFY(dialog.grab().toImage().save(marked, "PNG"));
        }
        // The empty DNS field was completed and shown.
        QCOMPARE(Field(dialog, IDC_DNS)->Text(), new_ip.section('.', 0, 2) + ".1");

        // The row follows its device to the new address, with no Search pressed.
        QTRY_VERIFY_WITH_TIMEOUT(RowOf(*list, new_ip) >= 0, kListTimeoutMs);
        const int moved = RowOf(*list, new_ip);
        QCOMPARE(list->CellText(moved, vorlisk::kColumnMac), mac);
        QCOMPARE(ip_cell(moved), new_ip);  // the mark has gone
        QCOMPARE(RowOf(*list, old_ip), -1);
        QCOMPARE(list->rowCount(), devices);

        Click(dialog.Control(IDC_SEARCH));
        QTRY_VERIFY_WITH_TIMEOUT(RowOf(*list, new_ip) >= 0, kListTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(list->rowCount(), devices, kListTimeoutMs);
        QCOMPARE(RowOf(*list, old_ip), -1);

        Click(dialog.Control(IDC_CLOSE));
        QVERIFY(dialog.ShutDownDone());
        QVERIFY(!dialog.isVisible());
    }
};

QTEST_MAIN(WindowEndToEndTest)
#include "window_e2e_test.moc"
