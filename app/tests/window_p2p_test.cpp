// SPDX-License-Identifier: MIT
// The P2P fields on a real X server (run under Xvfb), against a simulated device on loopback
// that keeps CR/LF line ends in its values: Tab goes from User ID to Password, Get then Setup
// writes no line end back, and choosing another row clears what was read for the first.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/tests/window_fixtures.h"
#include "app/vorlisk_dlg.h"
#include "controls/sort_list_ctrl.h"
#include "tools/devsim/tcp_service.h"
#include "ui/control_ids.h"

using namespace vorlisk::ui;

namespace {

// Drives the P2P controls with key presses and mouse clicks on a shown window, against one
// simulated device. Each test gets a new dialog with row 0 selected, while the service and
// registry last for the whole run, so a saved value stays changed for the tests after it. The test
// that saves needs the device's line ends still in place, so no other save may run before it.
vorlisk::devsim::SimDevice DeviceWithLineEnds() {
    vorlisk::devsim::SimDevice device;
    device.ip = "127.0.0.1";
    device.http_port = 0;
    device.firmware = "V5.5.5\r\n";
    device.p2p_id = "cam01";
    device.p2p_password = "s3cret\r\n";
    device.p2p_server = "p2p.site.test\r\n";
    return device;
}

}  // namespace

class WindowP2pTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        service_ = vorlisk::devsim::StartTcpService(registry_, "127.0.0.1");
        QVERIFY(service_);
    }

    void init() {
        // With port 0 in the setup, the port in use is known only once the service has started.
        const int port = registry_.With([](auto& devices) { return devices[0].http_port; });
        DialogEnvironment environment;
        environment.local_addresses = [] { return std::vector<uint32_t>{}; };  // no discovery
        environment.profile_path = window_test::ScratchProfilePath();
        dialog_ = std::make_unique<CVorliskDlg>(environment);
        dialog_->DeviceList()->AppendRow(window_test::RowTexts("127.0.0.1", QString::number(port)));
        // Nothing has to answer at this address; the row is there to be moved to.
        dialog_->DeviceList()->AppendRow(window_test::RowTexts("127.0.0.2", QString::number(port)));
        dialog_->show();
        dialog_->activateWindow();  // no window manager gives it the focus
        // Without an active window focusWidget() is null, and the key presses sent to it would
        // have no target.
        QVERIFY(QTest::qWaitForWindowActive(dialog_.get()));
        dialog_->DeviceList()->selectRow(0);
    }

    void cleanup() { dialog_.reset(); }

    void TabGoesFromUserIdToPassword() {
        Field(IDC_P2P_USER_ID)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Field(IDC_P2P_PASSWORD));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Field(IDC_P2P_SERVER));
    }

    void GetThenSetupSendsNoLineEnd() {
        Click(IDC_P2P_GET);
        QCOMPARE(Field(IDC_P2P_PASSWORD)->text(), QStringLiteral("s3cret"));
        QCOMPARE(Field(IDC_P2P_SERVER)->text(), QStringLiteral("p2p.site.test"));
        window_test::ModalAnswers answers;
        Click(IDC_P2P_SAVE);
        QCOMPARE(answers.messages, QStringList{"P2P save ok"});
        // Looked up in the registry, not with another Get: Get drops line ends itself and would
        // hide one that was sent back. The lambda returns a copy, so the checks run on a snapshot.
        const auto stored = registry_.With([](auto& devices) { return devices[0]; });
        QCOMPARE(QString::fromStdString(stored.p2p_password), QStringLiteral("s3cret"));
        QCOMPARE(QString::fromStdString(stored.p2p_server), QStringLiteral("p2p.site.test"));
    }

    void AnotherRowClearsTheFieldsReadForTheFirst() {
        Click(IDC_FIRMWARE_GET);
        Click(IDC_P2P_GET);
        QCOMPARE(Field(IDC_FIRMWARE_VERSION)->text(), QStringLiteral("V5.5.5"));
        // Moves the current row from 0 to 1, which must clear the fields without a button being
        // pressed.
        QTest::keyClick(dialog_->DeviceList(), Qt::Key_Down);
        for (DialogControlId id :
             {IDC_FIRMWARE_VERSION, IDC_P2P_USER_ID, IDC_P2P_PASSWORD, IDC_P2P_SERVER})
            QVERIFY2(Field(id)->text().isEmpty(), qPrintable(QString::number(id)));
    }

  private:
    // The cast is unchecked, so the id must name a line edit, just as Click needs the id of a push
    // button.
    QLineEdit* Field(DialogControlId id) const {
        return static_cast<QLineEdit*>(dialog_->Control(id));
    }
    void Click(DialogControlId id) {
        QTest::mouseClick(static_cast<QPushButton*>(dialog_->Control(id)), Qt::LeftButton);
    }

    vorlisk::devsim::DeviceRegistry registry_{{DeviceWithLineEnds()}};
    std::unique_ptr<vorlisk::devsim::TcpService> service_;
    std::unique_ptr<CVorliskDlg> dialog_;
};

QTEST_MAIN(WindowP2pTest)
#include "window_p2p_test.moc"
