// SPDX-License-Identifier: MIT
// The window's firmware upgrade commands.
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QWidget>
#include <algorithm>
#include <string>
#include <vector>

#include "app/background_task.h"
#include "app/caption_table.h"
#include "app/core_texts.h"
#include "app/message_box.h"
#include "app/vorlisk_dlg.h"
#include "core/listing/safe_text.h"
#include "core/platform/leading_integer.h"
#include "core/platform/text_codec.h"
#include "core/upgrade/upgrade_batch.h"
#include "core/upgrade/upgrade_messages.h"
#include "core/upgrade/upload_package.h"

namespace {

// Lets the operator choose a package file and uploads it to the selected devices.
// OnBnClickedAddFile keeps the path in packagePath, and OnBnClickedUpgrade does nothing while that
// is empty. The upgrade turns the selected rows into targets, asks for confirmation with the
// devices listed, uploads to one after the other on a background task and reports how many
// succeeded.
constexpr const char* kPackageFilter =
    QT_TRANSLATE_NOOP("CVorliskDlg", "Updata Files(*.package;*.PKG)");
constexpr size_t kPackagePathCapacity = 260;  // with its NUL, like the devices' own tools

QString ChoosePackageFile(QWidget* parent) {
    QFileDialog dialog(parent, QString(), QDir::homePath(),
                       QCoreApplication::translate("CVorliskDlg", kPackageFilter));
    // Our own dialog, so that its file model below is the one that filters.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Qt reads blank-separated patterns; the filter's text keeps the ';' form it shows.
    if (auto* model = dialog.findChild<QFileSystemModel*>())
        model->setNameFilters({"*.package", "*.PKG"});
    // Cancel gives an empty path, which the caller takes as no choice.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

// Devices the confirmation names one by one; the rest are counted.
constexpr size_t kListedDevices = 20;

// A device's IP text on one line: escaped as in the CLI, so a line break inside it cannot
// pass for another device.
QString DeviceText(const std::string& ip_text) {
    return QString::fromStdString(
        vorlisk::TerminalSafe(QString::fromStdString(ip_text).toStdWString()));
}

QString TargetText(const vorlisk::UpgradeTarget& target) {
    return DeviceText(target.ip_text) + ':' + QString::number(target.port);
}

// The start message, the package and the devices it goes to.
QString ConfirmationText(const QString& package,
                         const std::vector<vorlisk::UpgradeTarget>& targets) {
    // The empty string puts a blank line between the package and the devices.
    QStringList lines{
        Caption(kCaptionUpgradeStart), package, QString(),
        QCoreApplication::translate("CVorliskDlg", "Devices (%1):").arg(targets.size())};
    // With 23 targets, 20 are named and the line "... and 3 more" follows; with exactly 20 that
    // line is left out.
    for (size_t i = 0; i < targets.size() && i < kListedDevices; ++i)
        lines << TargetText(targets[i]);
    if (targets.size() > kListedDevices)
        lines << QCoreApplication::translate("CVorliskDlg", "... and %1 more")
                     .arg(targets.size() - kListedDevices);
    return lines.join('\n');
}

// "2 / 5: 10.0.0.12": the device being upgraded.
QString StepText(int number, size_t count, const std::string& ip_text) {
    // The device text is filled in last, so a percent sign with a digit inside it cannot be taken
    // for a placeholder.
    return QStringLiteral("%1 / %2: %3").arg(number).arg(count).arg(DeviceText(ip_text));
}

// One upload after the other behind one progress dialog; Cancel ends the running upload and
// leaves the rest out.
std::vector<vorlisk::DeviceUpgradeOutcome> UploadAllBehindProgress(
    QWidget* parent, const std::string& packagePath,
    const std::vector<vorlisk::UpgradeTarget>& targets) {
    // targets must not be empty, since front() supplies the first step's text; OnBnClickedUpgrade
    // tests this before the call.
    return RunInBackground(
        parent, StepText(1, targets.size(), targets.front().ip_text),
        [&](TaskControl& task) {
            // Counts the devices begun. It is raised before the step is reported, so the first of
            // five shows as "1 / 5".
            int number = 0;
            vorlisk::UpgradeBatchSteps steps;
            // The steps refer to number, targets and task instead of copying them, which holds
            // because the batch runs to its end inside this lambda.
            steps.before_each = [&](size_t, const vorlisk::UpgradeTarget& target) {
                ++number;
                task.ReportStep(number, static_cast<int>(targets.size()),
                                StepText(number, targets.size(), target.ip_text));
            };
            steps.upload = [&](size_t, const std::string& host, int port) {
                // Each device gets its own control, but all of them ask the same task about
                // Cancel, so one press counts for the whole batch.
                vorlisk::UploadControl control;
                control.cancelled = [&task] { return task.Cancelled(); };
                control.on_progress = [&task](const vorlisk::UploadProgress& progress) {
                    task.ReportProgress(static_cast<long long>(progress.bytes_sent),
                                        static_cast<long long>(progress.package_size));
                };
                return vorlisk::UploadPackage(host, port, packagePath, control);
            };
            return vorlisk::RunUpgradeBatch(targets, steps);
        },
        TaskOptions{.show_progress = true, .cancellable = true, .show_steps = true});
}

}  // namespace

void CVorliskDlg::OnBnClickedAddFile() {
    // Forgotten before the dialog opens: after a cancelled choice or a refused file there is no
    // package, and OnBnClickedUpgrade returns at once.
    packagePath.clear();
    const QString chosen = environment_.choose_package_file ? environment_.choose_package_file(this)
                                                            : ChoosePackageFile(this);
    if (chosen.isEmpty())
        return;
    auto path = vorlisk::EncodeFromWide(chosen.toStdWString());
    // size() does not count the NUL, so a path of 259 bytes passes and one of 260 is refused;
    // hence the capacity minus one in the message. The limit is on encoded bytes, so characters
    // that take several bytes use it up sooner.
    if (!path || path->size() >= kPackagePathCapacity) {
        ShowMessage(this,
                    tr("This file cannot be used: its path is longer than %1 bytes or "
                       "has characters outside this system's character set.")
                        .arg(kPackagePathCapacity - 1),
                    QMessageBox::Warning);
        return;
    }
    // Uploads use the encoded path, while the window is given the text as chosen.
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
    std::vector<vorlisk::DeviceUpgradeOutcome> outcomes;
    // With no row selected there is no question and no upload; outcomes stays empty and the status
    // line reads 0 of 0.
    if (!targets.empty()) {
        // packagePath holds bytes in the local encoding and is turned back into text for the
        // question.
        const QString question =
            ConfirmationText(QString::fromLocal8Bit(packagePath.c_str()), targets);
        // Any answer other than OK returns here, before the first upload starts.
        if (ShowMessage(this, question, QMessageBox::Question,
                        QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
            return;
        outcomes = UploadAllBehindProgress(this, packagePath, targets);
        if (QWidget* status = Control(IDC_UPGRADE_STATUS))
            status->hide();
    }
    const auto took = std::count_if(outcomes.begin(), outcomes.end(),
                                    [](const auto& outcome) { return outcome.Succeeded(); });
    SetStatus(tr("Upgrade: %1 of %2 devices took the package").arg(took).arg(outcomes.size()));
    ShowMessage(this,
                QString::fromStdWString(vorlisk::UpgradeSummary(outcomes, CoreTextTranslation())),
                vorlisk::AllSucceeded(outcomes) ? QMessageBox::Information : QMessageBox::Warning);
}
