// SPDX-License-Identifier: MIT
// Auto refresh on a real X server (run under Xvfb), against simulated devices on loopback: the
// row menu turns it on, a device that goes away stays listed dimmed, a new one is highlighted,
// one that moved to another address changes its row in place, and the current row, its Old IP
// and the sort stay as the operator left them; no refresh runs while a message box is open. The
// refresh clock is the test's: each refresh is one tick after the interval, and the test waits
// for the devices' answers, not for time.
#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <atomic>
#include <thread>

#include "app/qt_ui.h"
#include "app/tests/e2e_fixtures.h"
#include "app/tests/window_fixtures.h"
#include "controls/ip_address_edit.h"
#include "core/discovery/dotted_address.h"
#include "tools/devsim/discovery_responder.h"
#include "ui/refresh_schedule.h"

using namespace vorlisk::ui;

namespace {

constexpr uint32_t kLoopback = 0x7F000001;
constexpr int kAnswerTimeoutMs = 5000;

vorlisk::devsim::SimDevice Camera(uint8_t mac, const std::string& ip) {
    vorlisk::devsim::SimDevice device;
    device.ip = ip;
    device.name = "Camera " + std::to_string(mac);
    device.mac[5] = mac;
    return device;
}

CIpAddressEdit* Field(const CVorliskDlg& dialog, int id) {
    return static_cast<CIpAddressEdit*>(dialog.Control(id));
}

// The row menu's entry for `action`, as the operator sees it over `row`.
void ChooseFromRowMenu(CVorliskDlg& dialog, int row, const QString& caption) {
    QMenu menu;
    dialog.FillDeviceListMenu(menu, row);
    for (QAction* action : menu.actions())
        if (action->text() == caption)
            return action->trigger();
    QFAIL("no such entry in the row menu");
}

}  // namespace

class WindowRefreshTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        // The setting is remembered: each run starts from none.
        QVERIFY(config_.isValid());
        qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
        std::string error;
        responder_ = vorlisk::devsim::DiscoveryResponder::Open(
            registry_, {.bind_address = "127.0.0.1", .port = 0}, error);
        QVERIFY2(responder_, error.c_str());
        serving_ = std::thread([this] { responder_->Run(stop_); });
    }

    void cleanupTestCase() {
        stop_.store(1);
        if (serving_.joinable())
            serving_.join();
    }

    void ARefreshFollowsTheDevicesAndKeepsTheOperatorsPlace() {
        DialogEnvironment environment = Offline();
        environment.local_addresses = [] { return std::vector<uint32_t>{kLoopback}; };
        environment.targets = {kLoopback, kLoopback, responder_->Port()};
        environment.refresh_clock = [this] { return now_; };
        environment.networks = [this] {
            ++networks_taken_;
            return vorlisk::InterfaceNetworks();
        };
        CVorliskDlg dialog(environment);
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        CSortListCtrl* list = dialog.DeviceList();

        dialog.OnSearch();
        QTRY_COMPARE_WITH_TIMEOUT(list->rowCount(), 3, kAnswerTimeoutMs);
        // The devices answer before the search's requests are all out, and a refresh comes
        // due only once they are: each refresh below waits for both.
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.SearchSending(), kAnswerTimeoutMs);
        list->SortByColumn(vorlisk::kColumnIp, false);
        const int current = e2e_test::RowOf(*list, "10.9.0.2");
        list->selectRow(current);
        QCOMPARE(Field(dialog, IDC_OLD_IP)->Text(), QStringLiteral("10.9.0.2"));
        Field(dialog, IDC_OLD_IP)
            ->SetAddress(vorlisk::ParseDottedAddress(std::string_view("10.9.0.22")));

        QVERIFY(!dialog.AutoRefreshOn());
        ChooseFromRowMenu(dialog, current, Tr(TextId::kMenuAutoRefresh));
        QVERIFY(dialog.AutoRefreshOn());
        QVERIFY(CVorliskDlg(Offline()).AutoRefreshOn());  // remembered

        // One device goes away, one comes, one moves to another address.
        registry_.With([](auto& devices) {
            devices.erase(devices.begin());  // 10.9.0.1
            devices[0].ip = "10.9.0.7";      // was 10.9.0.2
            devices.push_back(Camera(4, "10.9.0.4"));
        });
        const QAbstractItemModel* model = list->model();
        const auto cell = [&](const QString& ip, Qt::ItemDataRole role) {
            return model->data(model->index(e2e_test::RowOf(*list, ip), vorlisk::kColumnName),
                               role);
        };
        const auto refresh = [&] {
            now_ += RefreshSchedule::kInterval;
            dialog.OnRefreshTick();
        };
        const auto answered = [&] {
            return QTest::qWaitFor(
                [&] { return dialog.SearchTable().Size() == 3 && !dialog.SearchSending(); },
                kAnswerTimeoutMs);
        };

        refresh();  // takes the list over and searches
        QVERIFY(answered());
        refresh();  // that search's answers into the list
        QCOMPARE(list->rowCount(), 4);
        QVERIFY(cell("10.9.0.4", Qt::BackgroundRole).isValid());  // highlighted
        QVERIFY(!cell("10.9.0.3", Qt::BackgroundRole).isValid());
        QVERIFY(!cell("10.9.0.1", Qt::ForegroundRole).isValid());  // not yet missed long
        QCOMPARE(e2e_test::RowOf(*list, "10.9.0.2"), -1);  // changed in place, no second row
        QVERIFY(e2e_test::RowOf(*list, "10.9.0.7") >= 0);

        for (int search = 1; search < vorlisk::DeviceTracker::kSearchesUntilGone; ++search) {
            QVERIFY(answered());
            refresh();
        }
        QCOMPARE(list->rowCount(), 4);
        QVERIFY(cell("10.9.0.1", Qt::ForegroundRole).isValid());  // dimmed
        QVERIFY(!cell("10.9.0.3", Qt::ForegroundRole).isValid());
        QVERIFY(!cell("10.9.0.4", Qt::BackgroundRole).isValid());  // the highlight has ended
        QVERIFY2(dialog.StatusText().contains("1 not answering"), qPrintable(dialog.StatusText()));

        QCOMPARE(list->SortColumn(), vorlisk::kColumnIp);
        QVERIFY(!list->SortAscending());
        QStringList shown;
        for (int row = 0; row < list->rowCount(); ++row)
            shown << list->CellText(row, vorlisk::kColumnIp);
        QCOMPARE(shown, (QStringList{"10.9.0.7", "10.9.0.4", "10.9.0.3", "10.9.0.1"}));
        QCOMPARE(list->currentIndex().row(), e2e_test::RowOf(*list, "10.9.0.7"));
        QCOMPARE(list->SelectedRows(), std::vector<int>{list->currentIndex().row()});
        QCOMPARE(Field(dialog, IDC_OLD_IP)->Text(), QStringLiteral("10.9.0.22"));

        // No refresh while a message box is open; it resumes once the box is closed. Each
        // refresh search takes the machine's networks first. The last refresh's requests are
        // out first, so only the box holds the next one back.
        QVERIFY(answered());
        const int searches = networks_taken_;
        {
            QMessageBox box(QMessageBox::Information, "vorlisk", "a command asks", QMessageBox::Ok,
                            &dialog);
            box.open();
            QVERIFY(QTest::qWaitForWindowExposed(&box));
            refresh();
            QCOMPARE(networks_taken_, searches);
        }
        refresh();
        QCOMPARE(networks_taken_, searches + 1);

        ChooseFromRowMenu(dialog, -1, Tr(TextId::kMenuAutoRefresh));
        QVERIFY(!dialog.AutoRefreshOn());
        QVERIFY(!CVorliskDlg(Offline()).AutoRefreshOn());
    }

  private:
    static DialogEnvironment Offline() {
        DialogEnvironment environment;
        environment.local_addresses = [] { return std::vector<uint32_t>{}; };
        environment.profile_path = window_test::ScratchProfilePath();
        return environment;
    }

    QTemporaryDir config_;
    vorlisk::devsim::DeviceRegistry registry_{
        {Camera(1, "10.9.0.1"), Camera(2, "10.9.0.2"), Camera(3, "10.9.0.3")}};
    std::unique_ptr<vorlisk::devsim::DiscoveryResponder> responder_;
    std::atomic<int> stop_{0};
    std::thread serving_;
    std::chrono::steady_clock::time_point now_{std::chrono::hours(1)};
    int networks_taken_ = 0;
};

QTEST_MAIN(WindowRefreshTest)
#include "window_refresh_test.moc"
