// SPDX-License-Identifier: MIT
// The window's web commands against a simulated device on loopback: the first selected row is
// the target, the fields show what the device holds, and a save round-trips.
#include <QtTest>

#include "app/tests/window_fixtures.h"
#include "app/vorlisk_dlg.h"
#include "controls/sort_list_ctrl.h"
#include "core/discovery/device_row.h"
#include "tools/devsim/tcp_service.h"

namespace {

using window_test::ModalAnswers;
using window_test::RowTexts;

// Calls the window's firmware and P2P button handlers directly, without showing the window,
// against one simulated device. The service starts once and its port goes into the rows of a fresh
// dialog for each test, while the registry behind it lives through the whole run. A save therefore
// stays in the device: Qt Test runs slots in declaration order, so the test expecting cam01 has to
// come before the one that saves site 7.
vorlisk::devsim::SimDevice LoopbackDevice() {
    vorlisk::devsim::SimDevice device;
    device.ip = "127.0.0.1";
    device.http_port = 0;
    device.firmware = "V3.1.4 build 20261222";
    device.p2p_id = "cam01";
    device.p2p_password = "pw:with:colons";
    device.p2p_server = "p2p.site.test";
    return device;
}

}  // namespace

class WebCommandsTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        service_ = vorlisk::devsim::StartTcpService(registry_, "127.0.0.1");
        QVERIFY(service_);
        // Read only after the start: the device was set up with port 0, and the registry then
        // holds the port in use.
        port_ = registry_.With([](auto& devices) { return devices[0].http_port; });
    }

    void init() {
        DialogEnvironment environment;
        environment.local_addresses = [] { return std::vector<uint32_t>{}; };  // no discovery
        dialog_ = std::make_unique<CVorliskDlg>(environment);
        list()->AppendRow(
            RowTexts("127.0.0.2", QString::number(port_)));  // not selected: never asked
        list()->AppendRow(RowTexts("127.0.0.1", QString::number(port_)));
        list()->AppendRow(RowTexts("127.0.0.3", QString::number(port_)));
        list()->selectRow(1);
        // Switched only after the first selectRow: in this mode selectRow adds to the selection,
        // leaving rows 1 and 2 both selected.
        list()->setSelectionMode(QAbstractItemView::MultiSelection);
        list()->selectRow(2);
    }

    void firmwareGetAsksTheFirstSelectedRow() {
        dialog_->OnBnClickedFirmwareGet();
        QCOMPARE(dialog_->FirmwareVersionText(), QString("V3.1.4 build 20261222"));
    }

    void p2pGetSplitsTheIdAtTheFirstColon() {
        dialog_->OnBnClickedP2pGet();
        QCOMPARE(dialog_->P2pUserId(), QString("cam01"));
        // A split at the last colon would give cam01:pw:with and colons instead.
        QCOMPARE(dialog_->P2pPassword(), QString("pw:with:colons"));
        QCOMPARE(dialog_->P2pServer(), QString("p2p.site.test"));
    }

    void p2pSaveRoundTrips() {
        dialog_->SetP2pFields("site 7", "s3cret&more", "");
        // Has to exist before the click, since it answers the box while the handler is still
        // running; without it the box would wait for an operator.
        ModalAnswers answers;
        dialog_->OnBnClickedP2pSave();
        QCOMPARE(answers.messages, QStringList{"P2P save ok"});
        // No server given and no default server set: the device's own goes back unchanged.
        QCOMPARE(dialog_->P2pServer(), QString("p2p.site.test"));

        // Emptied so that the values compared below can only come from the device.
        dialog_->SetP2pFields("", "", "");
        dialog_->OnBnClickedP2pGet();
        QCOMPARE(dialog_->P2pUserId(), QString("site 7"));
        QCOMPARE(dialog_->P2pPassword(), QString("s3cret&more"));
        QCOMPARE(dialog_->P2pServer(), QString("p2p.site.test"));
    }

    void p2pSaveRefusesAUserIdWithAColon() {
        // Joined to its password with a colon, this id would read back as id a and password
        // b:password.
        dialog_->SetP2pFields("a:b", "password", "p2p.site.test");
        ModalAnswers answers;
        dialog_->OnBnClickedP2pSave();
        QCOMPARE(answers.messages.size(), 1);
        QVERIFY2(answers.messages[0].startsWith("Not saved"), qPrintable(answers.messages[0]));
        QCOMPARE(dialog_->P2pUserId(), QString("a:b"));  // nothing cut or changed
    }

    void withoutASelectionNothingHappens() {
        list()->clearSelection();
        dialog_->SetFirmwareVersionText("unchanged");
        dialog_->OnBnClickedFirmwareGet();
        QCOMPARE(dialog_->FirmwareVersionText(), QString("unchanged"));
    }

    void cleanup() { dialog_.reset(); }

  private:
    CSortListCtrl* list() { return dialog_->DeviceList(); }

    // Declared before the service that works on it, so it is destroyed after it.
    vorlisk::devsim::DeviceRegistry registry_{{LoopbackDevice()}};
    std::unique_ptr<vorlisk::devsim::TcpService> service_;
    uint32_t port_ = 0;
    std::unique_ptr<CVorliskDlg> dialog_;
};

QTEST_MAIN(WebCommandsTest)
#include "web_commands_test.moc"
