// The window's firmware upgrade commands.
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QWidget>
#include <string>
#include <vector>

#include "app/background_task.h"
#include "app/message_box.h"
#include "app/vorlisk_dlg.h"
#include "core/platform/leading_integer.h"
#include "core/platform/text_codec.h"
#include "core/upgrade/upgrade_batch.h"
#include "core/upgrade/upgrade_messages.h"
#include "core/upgrade/upload_package.h"

namespace {

constexpr char kPackageFilter[] = "Updata Files(*.package;*.PKG)";
constexpr size_t kPackagePathCapacity = 260;  // with its NUL, like the devices' own tools

QString ChoosePackageFile(QWidget* parent) {
    QFileDialog dialog(parent, QString(), QDir::homePath(), kPackageFilter);
    // Our own dialog, so that its file model below is the one that filters.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Qt reads blank-separated patterns; the filter's text keeps the ';' form it shows.
    if (auto* model = dialog.findChild<QFileSystemModel*>())
        model->setNameFilters({"*.package", "*.PKG"});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

int UploadBehindProgress(QWidget* parent, const std::string& packagePath, const std::string& host,
                         int port) {
    const QString label = QStringLiteral("Uploading %1 to %2:%3 ...")
                              .arg(QString::fromLocal8Bit(packagePath.c_str()),
                                   QString::fromStdString(host), QString::number(port));
    return RunInBackground(
        parent, label,
        [&](TaskControl& task) {
            vorlisk::UploadControl control;
            control.cancelled = [&task] { return task.Cancelled(); };
            control.on_progress = [&task](const vorlisk::UploadProgress& progress) {
                task.ReportProgress(static_cast<long long>(progress.bytes_sent),
                                    static_cast<long long>(progress.package_size));
            };
            return vorlisk::UploadPackage(host, port, packagePath, control);
        },
        TaskOptions{.show_progress = true, .cancellable = true});
}

}  // namespace

void CVorliskDlg::OnBnClickedAddFile() {
    packagePath.clear();
    const QString chosen = environment_.choose_package_file ? environment_.choose_package_file(this)
                                                            : ChoosePackageFile(this);
    if (chosen.isEmpty())
        return;
    auto path = vorlisk::EncodeFromWide(chosen.toStdWString());
    if (!path || path->size() >= kPackagePathCapacity) {
        ShowMessage(this,
                    QStringLiteral("This file cannot be used: its path is longer than %1 bytes or "
                                   "has characters outside this system's character set.")
                        .arg(kPackagePathCapacity - 1),
                    QMessageBox::Warning);
        return;
    }
    packagePath = *path;
    SetPackagePath(chosen);
}

void CVorliskDlg::OnBnClickedUpgrade() {
    if (packagePath.empty())
        return;
    std::vector<vorlisk::UpgradeTarget> targets;
    for (const DeviceListRow& row : SelectedRows())
        targets.push_back(
            {row.ip.toStdString(), vorlisk::ReadLeadingInteger(row.http_port.toStdWString())});

    vorlisk::UpgradeBatchSteps steps;
    steps.before_each = [this](const vorlisk::UpgradeTarget&) {
        ShowMessage(this, QString::fromWCharArray(vorlisk::kStartLoadMessage));
    };
    steps.upload = [this](const std::string& host, int port) {
        const int code = UploadBehindProgress(this, packagePath, host, port);
        if (QWidget* status = Control(IDC_UPGRADE_STATUS))
            status->hide();
        return code;
    };
    const auto outcomes = vorlisk::RunUpgradeBatch(targets, steps);
    const bool all_succeeded = vorlisk::AllSucceeded(outcomes);
    ShowMessage(this, QString::fromStdWString(vorlisk::UpgradeSummary(outcomes)),
                all_succeeded ? QMessageBox::Information : QMessageBox::Warning);
}
