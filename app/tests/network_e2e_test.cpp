// SPDX-License-Identifier: MIT
// The window's network commands against simulated devices (run inside a namespace topology by
// network_netns_test.py): the row of a device on another network is marked; "Move to this
// network…" from the row menu fills a free address of
// the tool's subnet for a device on another network and Modify IP sends it; then
// "Assign addresses…" by its keys for three selected rows, one of them in an IP conflict,
// typed into the form, previewed and sent, and the list follows the devices to their new
// addresses.
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <functional>

#include "app/tests/dialog_fixtures.h"
#include "app/tests/e2e_fixtures.h"
#include "controls/ip_address_edit.h"

using namespace vorlisk::ui;

namespace {

using e2e_test::ChooseFromRowMenu;
using e2e_test::ClickOk;
using e2e_test::kListTimeoutMs;
using e2e_test::MessagesTold;
using e2e_test::OnDialogShown;
using e2e_test::RowOf;
using e2e_test::Setting;

CIpAddressEdit* Field(const CVorliskDlg& dialog, int id) {
    return static_cast<CIpAddressEdit*>(dialog.Control(id));
}

void ClickRow(CSortListCtrl& list, int row, Qt::KeyboardModifiers keys = {}) {
    QTest::mouseClick(list.viewport(), Qt::LeftButton, keys,
                      list.visualRect(list.model()->index(row, vorlisk::kColumnIp)).center());
}

}  // namespace

class NetworkEndToEndTest : public QObject {
    Q_OBJECT

  private slots:
    void MoveThenAssign() {
        const int devices = Setting("VORLISK_E2E_DEVICES").toInt();
        const QString stray = Setting("VORLISK_E2E_STRAY_IP");
        const QString moved_to = Setting("VORLISK_E2E_MOVE_IP");
        const QString gateway = Setting("VORLISK_E2E_GATEWAY");
        const QStringList assigned = Setting("VORLISK_E2E_ASSIGN").split(' ');
        const QString start = Setting("VORLISK_E2E_START");
        QVERIFY2(devices > 0 && !stray.isEmpty() && !moved_to.isEmpty() && !start.isEmpty(),
                 "run by network_netns_test.py");

        MessagesTold told;
        CVorliskDlg dialog;
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        CSortListCtrl* list = dialog.DeviceList();
        QTest::mouseClick(dialog.Control(IDC_SEARCH), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(list->rowCount(), devices, kListTimeoutMs);
        list->OnColumnClick(vorlisk::kColumnIp);

        const int stray_row = RowOf(*list, stray);
        QVERIFY(stray_row >= 0);
        // The mark in Index and the tool tip naming the interface's subnet; none on a local row.
        const auto index_cell = [&](int row) {
            return list->model()->index(row, vorlisk::kColumnIndex);
        };
        QVERIFY(!index_cell(stray_row).data(Qt::DecorationRole).isNull());
        const QString tip = index_cell(stray_row).data(Qt::ToolTipRole).toString();
        QVERIFY2(tip.contains(Setting("VORLISK_E2E_SUBNET")), qPrintable(tip));
        QVERIFY(index_cell(RowOf(*list, assigned[0])).data(Qt::DecorationRole).isNull());
        ChooseFromRowMenu(dialog, stray_row, QString::fromUtf16(u"Move to this network\u2026"));
        QCOMPARE(Field(dialog, IDC_OLD_IP)->Text(), stray);
        QCOMPARE(Field(dialog, IDC_NEW_IP)->Text(), moved_to);
        QCOMPARE(Field(dialog, IDC_SUBNET_MASK)->Text(), QStringLiteral("255.255.255.0"));
        QCOMPARE(Field(dialog, IDC_GATEWAY)->Text(), gateway);
        QVERIFY2(dialog.StatusText().contains("press Modify IP"), qPrintable(dialog.StatusText()));
        QTest::mouseClick(dialog.Control(IDC_MODIFY_IP), Qt::LeftButton);

        // The progress dialog took the focus for a while: the window is active again first.
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // The rows to assign, chosen with Ctrl held as the operator does.
        for (int i = 0; i < assigned.size(); ++i) {
            const int row = RowOf(*list, assigned[i]);
            QVERIFY2(row >= 0, qPrintable(assigned[i]));
            ClickRow(*list, row, i == 0 ? Qt::KeyboardModifiers{} : Qt::ControlModifier);
        }
        QCOMPARE(list->SelectedRows().size(), static_cast<size_t>(assigned.size()));

        OnDialogShown form(QStringLiteral("assign_form"), [&](QDialog& shown) {
            // Each part of the start field typed over what it shows.
            auto* field = shown.findChild<CIpAddressEdit*>("assign_start");
            e2e_test::TypeAddress(*field, start);
            QCOMPARE(field->Text(), start);
            ClickOk(shown);
        });
        QStringList preview;
        OnDialogShown confirm(QStringLiteral("assign_preview"), [&](QDialog& shown) {
            const auto* rows = shown.findChild<QTableWidget*>("assign_preview_rows");
            for (int row = 0; rows && row < rows->rowCount(); ++row) {
                QStringList cells;
                for (int column = 0; column < rows->columnCount(); ++column)
                    cells << rows->item(row, column)->text();
                preview << cells.join('|');
            }
            ClickOk(shown);
        });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A,
                        Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY2(form.shown, qPrintable(dialog.StatusText()));
        QVERIFY2(told.texts.isEmpty(), qPrintable(told.texts.join('\n')));
        QVERIFY2(confirm.shown, qPrintable(dialog.StatusText()));
        qInfo().noquote() << "preview:" << preview.join(" / ");
        const QStringList expected = Setting("VORLISK_E2E_PREVIEW").split(" / ");
        QCOMPARE(preview, expected);

        // The list follows the devices to their new addresses.
        for (const QString& row : expected) {
            const QString new_ip = row.section('|', 2, 2);
            if (!new_ip.isEmpty())
                QTRY_VERIFY_WITH_TIMEOUT(RowOf(*list, new_ip) >= 0, kListTimeoutMs);
        }
        QTRY_VERIFY_WITH_TIMEOUT(RowOf(*list, moved_to) >= 0, kListTimeoutMs);

        QTest::mouseClick(dialog.Control(IDC_CLOSE), Qt::LeftButton);
        QVERIFY(dialog.ShutDownDone());
    }
};

QTEST_MAIN(NetworkEndToEndTest)
#include "network_e2e_test.moc"
