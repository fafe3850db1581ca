// SPDX-License-Identifier: MIT
// The window while a device query runs and after it, on a real X server (run under Xvfb): the
// progress dialog names what runs, Cancel against a device that never answers returns at once
// and writes nothing, and a web page no browser takes is told in the status line and once in a
// message box.
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/tests/window_fixtures.h"
#include "app/vorlisk_dlg.h"
#include "controls/sort_list_ctrl.h"
#include "tools/devsim/tcp_service.h"

namespace {

using window_test::ModalAnswers;
using window_test::ProgressWatch;
using window_test::RowTexts;
using window_test::SaveScreenshot;

vorlisk::devsim::SimDevice SilentDevice() {
    vorlisk::devsim::SimDevice device;
    device.ip = "127.0.0.1";
    device.http_port = 0;
    device.web_fault = "silent";  // takes the request, never answers
    return device;
}

// PATH for the test's length: where the browser start looks for its handler.
class SearchPath {
  public:
    explicit SearchPath(const QString& path) : saved_(qgetenv("PATH")) {
        qputenv("PATH", path.toLocal8Bit());
    }
    ~SearchPath() { qputenv("PATH", saved_); }

  private:
    QByteArray saved_;
};

// Until the browser start has ended (failed to start, or exited), at most 10 s.
void WaitUntilEnded(QProcess& handler) {
    if (handler.state() == QProcess::NotRunning)
        return;
    QEventLoop loop;
    QObject::connect(&handler, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&handler, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    QCOMPARE(handler.state(), QProcess::NotRunning);
}

}  // namespace

class WindowBusyTest : public QObject {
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
        environment.profile_path = window_test::ScratchProfilePath();
        dialog_ = std::make_unique<CVorliskDlg>(environment);
        dialog_->DeviceList()->AppendRow(RowTexts("127.0.0.1", QString::number(port_)));
        dialog_->DeviceList()->AppendRow(RowTexts("127.0.0.2", QString::number(port_)));
        dialog_->DeviceList()->selectRow(0);
        dialog_->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog_.get()));
    }

    void cleanup() { dialog_.reset(); }

    // The device holds the connection open and never answers: only the Cancel ends the read
    // before the client's own time-out, which would say "did not answer in time".
    void firmwareReadCancelledAgainstASilentDeviceWritesNothing() {
        dialog_->SetFieldText(vorlisk::ui::IDC_FIRMWARE_VERSION, L"shown before");
        ModalAnswers answers;
        ProgressWatch progress(/*cancel=*/true);
        dialog_->OnBnClickedFirmwareGet();
        QCOMPARE(progress.labels, QStringList({QString::fromWCharArray(
                                      L"Reading the firmware version of 127.0.0.1\u2026")}));
        QCOMPARE(dialog_->StatusText(),
                 QStringLiteral("Cancelled; nothing was read from 127.0.0.1"));
        QCOMPARE(dialog_->FieldText(vorlisk::ui::IDC_FIRMWARE_VERSION), L"shown before");
        QCOMPARE(answers.messages, QStringList());
        SaveScreenshot(*dialog_, "firmware-read-cancelled");
    }

    // No handler on PATH (it cannot start), or one that fails (as xdg-open does with no
    // method available): two selected rows, the status line names the address, one box.
    void aWebPageNoBrowserTakesIsTold_data() {
        QTest::addColumn<bool>("handler_fails");
        QTest::newRow("no handler") << false;
        QTest::newRow("failing handler") << true;
    }
    void aWebPageNoBrowserTakesIsTold() {
        QFETCH(bool, handler_fails);
        const QTemporaryDir bin;
        if (handler_fails) {
            QFile handler(bin.filePath(QStringLiteral("xdg-open")));
            QVERIFY(handler.open(QIODevice::WriteOnly));
            handler.write(
                "#!/bin/sh\necho \"xdg-open: no method available for opening '$1'\" >&2\n"
                "exit 3\n");
            handler.close();
            QVERIFY(handler.setPermissions(QFile::ReadOwner | QFile::ExeOwner));
        }
        const SearchPath path(bin.path());
        dialog_->DeviceList()->selectAll();
        ModalAnswers answers;
        dialog_->OnBnClickedOpenWeb();
        for (QProcess* handler : dialog_->findChildren<QProcess*>()) WaitUntilEnded(*handler);
        // The two browser starts end in either order: the box tells the first failure, the
        // status line the last.
        const QString port = QString::number(port_);
        const QStringList failures = {
            "The web page http://127.0.0.1:" + port + " could not be opened (no browser?)",
            "The web page http://127.0.0.2:" + port + " could not be opened (no browser?)"};
        QCOMPARE(answers.messages.size(), 1);
        QVERIFY2(failures.contains(answers.messages[0]), qPrintable(answers.messages[0]));
        QVERIFY2(failures.contains(dialog_->StatusText()), qPrintable(dialog_->StatusText()));
        if (handler_fails)
            SaveScreenshot(*dialog_, "web-page-not-opened");
    }

  private:
    vorlisk::devsim::DeviceRegistry registry_{{SilentDevice()}};
    std::unique_ptr<vorlisk::devsim::TcpService> service_;
    int port_ = 0;
    std::unique_ptr<CVorliskDlg> dialog_;
};

QTEST_MAIN(WindowBusyTest)
#include "window_busy_test.moc"
