// The window's web commands against a simulated device on loopback: the first selected row is
// the target, the fields show what the device holds, and a save round-trips.
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include "app/vorlisk_dlg.h"
#include "controls/sort_list_ctrl.h"
#include "core/discovery/device_row.h"
#include "tools/devsim/tcp_service.h"

namespace {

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

// Closes the next message box with OK and keeps its text.
void AnswerNextMessageBox(QString* text) {
    QTimer::singleShot(20, [text] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            *text = box->text();
            box->accept();
        } else {
            AnswerNextMessageBox(text);
        }
    });
}

}  // namespace

class WebCommandsTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        service_ = vorlisk::devsim::StartTcpService(registry_, "127.0.0.1");
        QVERIFY(service_);
        port_ = registry_.With([](auto& devices) { return devices[0].http_port; });
    }

    void init() {
        DialogEnvironment environment;
        environment.local_addresses = [] { return std::vector<uint32_t>{}; };  // no discovery
        dialog_ = std::make_unique<CVorliskDlg>(environment);
        list()->AppendRow(Row("127.0.0.2", QString::number(port_)));  // not selected: never asked
        list()->AppendRow(Row("127.0.0.1", QString::number(port_)));
        list()->AppendRow(Row("127.0.0.3", QString::number(port_)));
        list()->selectRow(1);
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
        QCOMPARE(dialog_->P2pPassword(), QString("pw:with:colons"));
        QCOMPARE(dialog_->P2pServer(), QString("p2p.site.test"));
    }

    void p2pSaveRoundTrips() {
        dialog_->SetP2pFields("site 7", "s3cret&more", "");
        QString message;
        AnswerNextMessageBox(&message);
        dialog_->OnBnClickedP2pSave();
        QCOMPARE(message, QString("P2P save ok"));
        QCOMPARE(dialog_->P2pServer(), dialog_->WebSettings().default_p2p_server);

        dialog_->SetP2pFields("", "", "");
        dialog_->OnBnClickedP2pGet();
        QCOMPARE(dialog_->P2pUserId(), QString("site 7"));
        QCOMPARE(dialog_->P2pPassword(), QString("s3cret&more"));
        QCOMPARE(dialog_->P2pServer(), dialog_->WebSettings().default_p2p_server);
    }

    void p2pSaveRefusesAUserIdWithAColon() {
        dialog_->SetP2pFields("a:b", "password", "p2p.site.test");
        QString message;
        AnswerNextMessageBox(&message);
        dialog_->OnBnClickedP2pSave();
        QVERIFY2(message.startsWith("Not saved"), qPrintable(message));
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
    static QStringList Row(const QString& ip, const QString& port) {
        QStringList texts(vorlisk::kColumnCount);
        texts[vorlisk::kColumnIp] = ip;
        texts[vorlisk::kColumnHttpPort] = port;
        return texts;
    }
    CSortListCtrl* list() { return dialog_->DeviceList(); }

    vorlisk::devsim::DeviceRegistry registry_{{LoopbackDevice()}};
    std::unique_ptr<vorlisk::devsim::TcpService> service_;
    uint32_t port_ = 0;
    std::unique_ptr<CVorliskDlg> dialog_;
};

QTEST_MAIN(WebCommandsTest)
#include "web_commands_test.moc"
