// SPDX-License-Identifier: MIT
// The device list against simulated devices (run in a namespace topology by
// device_list_netns_test.py): two devices answering at one address make one marked row, the
// status line counts the conflict, and the list is exported for comparison with the CLI.
#include <QAbstractItemModel>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include "app/tests/e2e_fixtures.h"
#include "controls/device_list_model.h"
#include "ui/device_rows.h"

using namespace vorlisk::ui;

namespace {

using e2e_test::kListTimeoutMs;
using e2e_test::RowOf;
using e2e_test::Setting;

// Runs the event loop until `done` holds, woken by every change of the list's rows.
template <typename Condition>
bool WaitForRows(const CSortListCtrl& list, Condition done) {
    QEventLoop loop;
    QObject::connect(list.model(), &QAbstractItemModel::rowsInserted, &loop, &QEventLoop::quit);
    // A second device at a listed address adds no row, so inserts alone could leave the loop
    // asleep when the conflict arrives; dataChanged wakes it for that.
    QObject::connect(list.model(), &QAbstractItemModel::dataChanged, &loop, &QEventLoop::quit);
    // Wakes the loop when nothing changes at all; exec() has no time limit of its own.
    QTimer::singleShot(kListTimeoutMs, &loop, &QEventLoop::quit);
    const QDeadlineTimer deadline(kListTimeoutMs);
    while (!done() && !deadline.hasExpired()) loop.exec();
    // Asked once more, so a condition that came true with the last wake counts even when the
    // deadline has passed.
    return done();
}

// Saves the window as shown and checks that the status line's text is white on the band.
void CheckScreenshot(CVorliskDlg& dialog, const QString& path) {
    // A failed check here returns from this helper alone: the test is marked as failed, but the
    // caller still goes on to the exports.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QImage image = e2e_test::ShownWindow(dialog);
    QVERIFY(!image.isNull());
    QVERIFY(image.save(path, "PNG"));
    const QRect status = dialog.Control(IDC_STATUS)->geometry();
    // Counts the bright pixels in the first 200 columns of the status line: lightness runs from 0
    // to 255, and a pixel above 230 adds one.
    int white = 0;
    for (int y = status.top(); y <= status.bottom(); ++y)
        for (int x = status.left(); x < status.left() + 200; ++x)
            white += image.pixelColor(x, y).lightness() > 230;
    QVERIFY2(white > 20, "no white text in the status line");
}

}  // namespace

class DeviceListEndToEndTest : public QObject {
    Q_OBJECT

  private slots:
    void ConflictIsMarkedAndTheListExported() {
        const int devices = Setting("VORLISK_E2E_DEVICES").toInt();
        const QString conflict_ip = Setting("VORLISK_E2E_CONFLICT_IP");
        // Splitting an empty text gives one empty part, not none, so an empty setting fails the
        // size check below just as a lone MAC does.
        const QStringList macs = Setting("VORLISK_E2E_CONFLICT_MACS").split(',');
        const QString export_csv = Setting("VORLISK_E2E_EXPORT_CSV");
        const QString export_json = Setting("VORLISK_E2E_EXPORT_JSON");
        QVERIFY2(devices > 0 && !conflict_ip.isEmpty() && macs.size() == 2,
                 "run by device_list_netns_test.py");

        CVorliskDlg dialog;
        dialog.show();
        CSortListCtrl* list = dialog.DeviceList();
        dialog.OnSearch();
        // The number of devices is compared with the rows, where the two at the shared address
        // count once. The row is looked up anew at each call because replies may still move it,
        // and row >= 0 is tested before Device(row) is asked.
        const auto conflict_marked = [&] {
            const int row = RowOf(*list, conflict_ip);
            return list->rowCount() == devices && row >= 0 && list->Device(row).other_mac_count > 0;
        };
        QVERIFY2(WaitForRows(*list, conflict_marked), qPrintable(dialog.StatusText()));

        const int row = RowOf(*list, conflict_ip);
        const QModelIndex index_cell = list->model()->index(row, vorlisk::kColumnIndex);
        QVERIFY(!index_cell.data(Qt::DecorationRole).isNull());
        const QString conflict = QString::fromStdWString(
            vorlisk::ui::ConflictText(vorlisk::ui::Catalogue(), list->Device(row)));
        QVERIFY2(conflict.startsWith(
                     QStringLiteral("IP conflict: 2 devices answer at %1\n").arg(conflict_ip)),
                 qPrintable(conflict));
        // Either of the two may answer first, so the MACs are looked for in no fixed order.
        for (const QString& mac : macs) QVERIFY2(conflict.contains(mac), qPrintable(conflict));
        const QString tip = index_cell.data(Qt::ToolTipRole).toString();
        QVERIFY2(tip.contains("Reply came through 10."), qPrintable(tip));
        QCOMPARE(dialog.StatusText(),
                 QStringLiteral("%1 devices listed; 1 IP conflict").arg(devices));

        const QString screenshot = Setting("VORLISK_E2E_SCREENSHOT");
        if (!screenshot.isEmpty())
            CheckScreenshot(dialog, screenshot);

        QVERIFY(dialog.ExportList(export_csv, "csv"));
        QVERIFY(dialog.ExportList(export_json, "json"));
        dialog.ShutDown();
    }
};

QTEST_MAIN(DeviceListEndToEndTest)
#include "device_list_e2e_test.moc"
