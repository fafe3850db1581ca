// SPDX-License-Identifier: MIT
// What the Qt window itself does for Add File and Upgrade, against simulated devices on
// loopback: its file dialog, its message boxes, its progress dialog's labels and bars. The
// command's rules are tested in ui/tests/upgrade_commands_test.cpp.
#include <QFileDialog>
#include <QFileSystemModel>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <fstream>
#include <functional>

#include "app/progress_dialog.h"
#include "app/tests/window_fixtures.h"
#include "app/vorlisk_dlg.h"
#include "controls/sort_list_ctrl.h"
#include "tools/devsim/tcp_service.h"
#include "tools/devsim/tests/logged_received.h"
#include "tools/devsim/upgrade_receiver.h"

namespace {

using window_test::ModalAnswers;
using window_test::ProgressWatch;
using window_test::RowTexts;

const QString kStart = QStringLiteral("Start load upgrade file ");
const QString kSuccess =
    QStringLiteral("The upgrade file upload successful, equipment upgrading ... ...");
const QString kDeviceFailed = QString::fromWCharArray(L"The upgrade file transfer failed \uFF01 ");
const QString kFinishing =
    QString::fromWCharArray(L" \u2013 Waiting for the device to finish\u2026");

vorlisk::devsim::SimDevice LoopbackDevice(const std::string& fault, uint32_t rate_kib = 0) {
    vorlisk::devsim::SimDevice device;
    device.ip = "127.0.0.1";
    device.http_port = 0;
    device.upgrade_fault = fault;
    device.upgrade_rate_kib = rate_kib;
    return device;
}

// Answers Add File's dialog with `answer` once it shows, inside the dialog's own event loop.
class FileDialogAnswer : public QObject {
  public:
    explicit FileDialogAnswer(std::function<void(QFileDialog&)> answer)
        : answer_(std::move(answer)) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~FileDialogAnswer() override { QCoreApplication::instance()->removeEventFilter(this); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = qobject_cast<QFileDialog*>(watched);
        if (dialog && event->type() == QEvent::Show)
            QMetaObject::invokeMethod(
                this,
                [this, target = QPointer<QFileDialog>(dialog)] {
                    if (target)
                        answer_(*target);
                },
                Qt::QueuedConnection);
        return false;
    }

  private:
    std::function<void(QFileDialog&)> answer_;
};

}  // namespace

class UpgradeCommandsTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        QVERIFY(folder_.isValid());
        service_ = vorlisk::devsim::StartTcpService(registry_, "127.0.0.1");
        QVERIFY(service_);
        good_port_ = Port(0);
        rejecting_port_ = Port(1);
        std::ofstream(package_.toStdString(), std::ios::binary) << std::string(5000, 'f');
    }

    void init() {
        DialogEnvironment environment;
        environment.local_addresses = [] { return std::vector<uint32_t>{}; };  // no discovery
        // The operator's answer to Add File, without a file dialog.
        environment.choose_package_file = [this](QWidget*) { return chosen_file_; };
        dialog_ = std::make_unique<CVorliskDlg>(environment);
        list()->AppendRow(RowTexts("127.0.0.1", QString::number(rejecting_port_)));
        list()->AppendRow(RowTexts("127.0.0.1", "1"));  // not selected: never uploaded to
        list()->AppendRow(RowTexts("127.0.0.1", QString::number(good_port_)));
        list()->setSelectionMode(QAbstractItemView::MultiSelection);
        list()->selectRow(0);
        list()->selectRow(2);
    }

    // Add File's own dialog: it lists packages only, the file it takes fills the field, and
    // Cancel keeps the field's text with no package.
    void addFileTakesThePackageFromItsFileDialog() {
        DialogEnvironment environment;
        environment.local_addresses = [] { return std::vector<uint32_t>{}; };
        CVorliskDlg dialog(environment);
        QStringList filters;
        AddFileAnswered(dialog, [&](QFileDialog& shown) {
            if (auto* model = shown.findChild<QFileSystemModel*>())
                filters = model->nameFilters();
            shown.selectFile(package_);
            static_cast<QDialog&>(shown).accept();  // its own accept, public there
        });
        QCOMPARE(filters, QStringList({"*.package", "*.PKG"}));
        QCOMPARE(dialog.PackagePath(), package_);
        QCOMPARE(dialog.Commands().PackagePath(), package_.toStdString());
        AddFileAnswered(dialog, [](QFileDialog& shown) { shown.reject(); });
        QCOMPARE(dialog.PackagePath(), package_);
        QCOMPARE(dialog.Commands().PackagePath(), std::string());
    }

    // The question and the closing message are Qt message boxes, the one progress dialog names
    // each selected device in turn; the row left unselected is not named.
    void theQuestionTheProgressAndTheClosingMessageShow() {
        ChoosePackage();
        ModalAnswers answers;
        ProgressWatch progress;
        dialog_->OnBnClickedUpgrade();
        const QString summary = QString("127.0.0.1:%1  %2\n127.0.0.1:%3  %4")
                                    .arg(rejecting_port_)
                                    .arg(kDeviceFailed)
                                    .arg(good_port_)
                                    .arg(kSuccess);
        // One confirmation, one summary: no box per device.
        QCOMPARE(answers.messages,
                 QStringList({Confirmation({rejecting_port_, good_port_}), summary}));
        QCOMPARE(progress.dialogs, 1);
        QCOMPARE(progress.labels,
                 QStringList({"1 / 2: 127.0.0.1", "1 / 2: 127.0.0.1" + kFinishing,
                              "2 / 2: 127.0.0.1", "2 / 2: 127.0.0.1" + kFinishing}));
    }

    // On a slow link the bars follow what the device took: never ahead of what devsim logged by
    // more than its buffer holds and the read it is logging.
    void onASlowLinkTheBarsFollowWhatTheDeviceTook() {
        constexpr qint64 kSize = 160 * 1024;
        const QString slow_package = folder_.filePath("slow.package");
        std::ofstream(slow_package.toStdString(), std::ios::binary) << std::string(kSize, 's');
        chosen_file_ = slow_package;
        dialog_->OnBnClickedAddFile();
        list()->clearSelection();
        list()->AppendRow(RowTexts("127.0.0.1", QString::number(Port(2))));
        list()->selectRow(3);
        vorlisk::devsim::testing::LoggedReceived device;
        qint64 most_ahead = 0;
        ModalAnswers answers;
        ProgressWatch progress;
        progress.on_bar = [&](int permille) {
            most_ahead =
                std::max(most_ahead, permille * kSize / 1000 - static_cast<qint64>(device.Bytes()));
        };
        progress.on_label = [](CTaskDialog& shown, const QString& label) {
            if (label.endsWith(kFinishing))  // for the eye: the dialog as it waits for the device
                window_test::SaveScreenshot(shown, "qt-upload-waiting-for-device");
        };
        dialog_->OnBnClickedUpgrade();
        QCOMPARE(answers.messages.size(), 2);
        QVERIFY2(answers.messages[1].endsWith(kSuccess), qPrintable(answers.messages[1]));
        QCOMPARE(progress.labels,
                 QStringList({"1 / 1: 127.0.0.1", "1 / 1: 127.0.0.1" + kFinishing}));
        QVERIFY2(most_ahead <= vorlisk::devsim::kSlowLinkReceiveBuffer + 1280,
                 qPrintable(QString::number(most_ahead)));
    }

    void cleanup() { dialog_.reset(); }

  private:
    static void AddFileAnswered(CVorliskDlg& dialog, std::function<void(QFileDialog&)> answer) {
        const FileDialogAnswer answering(std::move(answer));
        dialog.OnBnClickedAddFile();
    }
    void ChoosePackage() {
        chosen_file_ = package_;
        dialog_->OnBnClickedAddFile();
    }
    CSortListCtrl* list() { return dialog_->DeviceList(); }
    uint32_t Port(size_t index) {
        return registry_.With([&](auto& devices) { return devices[index].http_port; });
    }

    // The confirmation for the package and rows at these ports, in list order.
    QString Confirmation(const QList<uint32_t>& ports) const {
        QStringList lines{kStart, package_, QString(), QString("Devices (%1):").arg(ports.size())};
        for (uint32_t port : ports) lines << QString("127.0.0.1:%1").arg(port);
        return lines.join('\n');
    }

    vorlisk::devsim::DeviceRegistry registry_{
        {LoopbackDevice(""), LoopbackDevice("reject"), LoopbackDevice("", 40)}};
    std::unique_ptr<vorlisk::devsim::TcpService> service_;
    uint32_t good_port_ = 0;
    uint32_t rejecting_port_ = 0;
    QTemporaryDir folder_;  // of this run alone: runs side by side never share the package
    QString package_ = folder_.filePath("upgrade.package");
    QString chosen_file_;  // what the operator picks at Add File; empty: Cancel
    std::unique_ptr<CVorliskDlg> dialog_;
};

QTEST_MAIN(UpgradeCommandsTest)
#include "upgrade_commands_test.moc"
