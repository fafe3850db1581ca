// SPDX-License-Identifier: MIT
// "Read firmware versions" on a real X server (run under Xvfb), against simulated devices on
// loopback that answer, refuse the credentials and stay silent: the Firmware column fills as
// the answers come, while the queries still run, and a device without a version tells why in
// its cell's tool tip.
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTextDocument>

#include "app/background_task.h"
#include "app/tests/window_fixtures.h"
#include "app/vorlisk_dlg.h"
#include "controls/sort_list_ctrl.h"
#include "core/webapi/query_result.h"
#include "tools/devsim/tcp_service.h"

namespace {

// Triggers the list menu's firmware query for three simulated devices and checks what each row
// shows afterwards. The devices share one address and differ by port, and row i stands for device
// i, so the registry's order decides which result a row must show. The service has to start before
// the rows are built, because they take their ports from the registry. A slot on the model's
// change signal records what arrives during the run, which the final state alone could not prove.
constexpr int kFirmware = CSortListCtrl::kFirmwareColumn;

// Port 0 leaves the choice of port to the service, so the three devices can share one address
// without clashing.
vorlisk::devsim::SimDevice Device(const char* password, const char* fault) {
    vorlisk::devsim::SimDevice device;
    device.ip = "127.0.0.1";
    device.http_port = 0;
    device.firmware = "V5.5.5";
    device.http_password = password;
    device.web_fault = fault;
    return device;
}

// The tool tip holds the status text converted to rich text, so the expected value passes through
// the same conversion; the bare text would not compare equal.
QString PlainTip(vorlisk::QueryStatus status) {
    return Qt::convertFromPlainText(QString::fromUtf8(vorlisk::DescribeQueryStatus(status)),
                                    Qt::WhiteSpaceNormal);
}

}  // namespace

class WindowFirmwareTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        service_ = vorlisk::devsim::StartTcpService(registry_, "127.0.0.1");
        QVERIFY(service_);
    }

    void ReadFirmwareVersionsFillsTheColumnAsAnswersCome() {
        DialogEnvironment environment;
        environment.local_addresses = [] { return std::vector<uint32_t>{}; };  // no discovery
        environment.profile_path = window_test::ScratchProfilePath();
        CVorliskDlg dialog(environment);
        CSortListCtrl& list = *dialog.DeviceList();
        registry_.With([&](auto& devices) {
            for (size_t i = 0; i < devices.size(); ++i) {
                QStringList texts =
                    window_test::RowTexts("127.0.0.1", QString::number(devices[i].http_port));
                texts[vorlisk::kColumnMac] = QStringLiteral("00:11:22:33:44:0%1").arg(i);
                list.AppendRow(texts);
            }
        });
        dialog.Commands().Settings().user = L"admin";
        dialog.Commands().Settings().password = L"admin";
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(list.isColumnHidden(kFirmware));

        // Each cell that fills while a query still runs: the window took it while busy.
        QStringList filled_while_busy;
        connect(list.model(), &QAbstractItemModel::dataChanged, &dialog,
                [&](const QModelIndex& first, const QModelIndex& last) {
                    if (BackgroundTaskRunning() && first.column() <= kFirmware &&
                        last.column() >= kFirmware)
                        for (int row = 0; row < list.rowCount(); ++row)
                            if (!list.CellText(row, kFirmware).isEmpty())
                                filled_while_busy << list.CellText(row, kFirmware);
                });
        QMenu menu;
        dialog.FillDeviceListMenu(menu, -1);  // beside the rows, none selected: every row
        QAction* read = nullptr;
        for (QAction* action : menu.actions())
            if (action->text() == QStringLiteral("Read firmware versions"))
                read = action;
        QVERIFY(read);
        read->trigger();

        QVERIFY(filled_while_busy.contains(QStringLiteral("V5.5.5")));
        QVERIFY(!list.isColumnHidden(kFirmware));
        QCOMPARE(list.CellText(0, kFirmware), QStringLiteral("V5.5.5"));
        QCOMPARE(list.CellText(1, kFirmware), QString());
        QCOMPARE(list.CellText(2, kFirmware), QString());
        const QAbstractItemModel& model = *list.model();
        QCOMPARE(model.index(1, kFirmware).data(Qt::ToolTipRole).toString(),
                 PlainTip(vorlisk::QueryStatus::kRefusedCredentials));
        QCOMPARE(model.index(2, kFirmware).data(Qt::ToolTipRole).toString(),
                 PlainTip(vorlisk::QueryStatus::kTimedOut));
        QCOMPARE(dialog.StatusText(), QStringLiteral("Firmware versions: 1 of 3 devices answered"));
        // The column the answers went to is in view, beside the scroll bar or not.
        const int left = list.columnViewportPosition(kFirmware);
        QVERIFY(left >= 0 && left + list.columnWidth(kFirmware) <= list.viewport()->width());
        window_test::SaveScreenshot(dialog, QStringLiteral("firmware-column-in-view"));
    }

  private:
    // In row order these give V5.5.5, refused credentials and a timeout, hence 1 of 3 in the
    // status line.
    vorlisk::devsim::DeviceRegistry registry_{
        {Device("admin", ""), Device("other", ""), Device("admin", "silent")}};
    std::unique_ptr<vorlisk::devsim::TcpService> service_;
};

QTEST_MAIN(WindowFirmwareTest)
#include "window_firmware_test.moc"
