// SPDX-License-Identifier: MIT
// The firmware upgrade commands: Add File picks the package, Upgrade uploads it to every
// selected device behind one progress dialog.
#include <windows.h>

#include <commdlg.h>

#include <algorithm>

#include "core/discovery/device_row.h"
#include "core/listing/safe_text.h"
#include "core/platform/leading_integer.h"
#include "core/platform/text_codec.h"
#include "core/upgrade/upgrade_batch.h"
#include "core/upgrade/upgrade_messages.h"
#include "core/upgrade/upload_package.h"
#include "winapp/busy_work.h"
#include "winapp/main_window.h"
#include "winapp/operator.h"

namespace vorlisk::winapp {
namespace {

// Picks a firmware package and uploads it to the selected devices one after another.
// OnBnClickedAddFile leaves an accepted path in package_path_, and OnBnClickedUpgrade does nothing
// while that is empty. The upgrade turns the selected rows into targets, asks for confirmation,
// then runs the batch through RunBusy, with callbacks that feed the progress dialog and pass on
// Cancel. The outcomes that come back give the status line and the closing summary.
constexpr wchar_t kPackageFilter[] = L"Updata Files(*.package;*.PKG)\0*.package;*.PKG\0";
constexpr size_t kPackagePathCapacity = 260;  // with its NUL, like the devices' own tools
constexpr size_t kListedDevices = 20;         // named one by one in the confirmation

// Returns "" on Cancel. The buffer holds 1040 characters, far above the package limit, so a path
// of 300 still comes back and the caller can refuse it with a message.
std::wstring ChoosePackageFile(HWND owner) {
    wchar_t path[kPackagePathCapacity * 4] = {};
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = kPackageFilter;
    dialog.lpstrFile = path;
    dialog.nMaxFile = static_cast<DWORD>(std::size(path));
    dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER;
    const DialogShownTrace trace;
    return ::GetOpenFileNameW(&dialog) ? path : L"";
}

// A device's IP text on one line, escaped as in the CLI.
std::wstring TargetText(const UpgradeTarget& target) {
    return FromUtf8(TerminalSafe(FromUtf8(target.ip_text))) + L":" + std::to_wstring(target.port);
}

// Names at most kListedDevices targets: 23 give 20 lines and "... and 3 more", while exactly 20
// give no such line.
std::wstring ConfirmationText(const std::wstring& start, const std::wstring& package,
                              const std::vector<UpgradeTarget>& targets) {
    std::wstring text = start + L"\n" + package + L"\n\nDevices (" +
                        std::to_wstring(targets.size()) + L"):";
    for (size_t i = 0; i < targets.size() && i < kListedDevices; ++i)
        text += L"\n" + TargetText(targets[i]);
    if (targets.size() > kListedDevices)
        text += L"\n... and " + std::to_wstring(targets.size() - kListedDevices) + L" more";
    return text;
}

std::wstring StepText(int number, size_t count, const UpgradeTarget& target) {
    return std::to_wstring(number) + L" / " + std::to_wstring(count) + L": " + TargetText(target);
}

}  // namespace

// The old choice is dropped first, so after Cancel or a refused path Upgrade returns at once.
void MainWindow::OnBnClickedAddFile() {
    package_path_.clear();
    const std::wstring chosen = ChoosePackageFile(window_);
    if (chosen.empty())
        return;
    const auto path = EncodeFromWide(chosen);
    // The limit counts encoded bytes, not characters, and includes the NUL: 259 bytes pass, 260
    // are refused.
    if (!path || path->size() >= kPackagePathCapacity) {
        Tell(window_,
             L"This file cannot be used: its path is longer than 259 bytes or has characters "
             L"outside this system's character set.",
             Tone::kWarning);
        return;
    }
    package_path_ = *path;
    ::SetWindowTextW(Control(kIdPackagePath), chosen.c_str());
}

void MainWindow::OnBnClickedUpgrade() {
    if (package_path_.empty())
        return;
    std::vector<UpgradeTarget> targets;
    for (size_t row : list_->SelectedRows()) {
        const auto& texts = rows_.Shown(row).row.texts;
        targets.push_back({ToUtf8(texts[kColumnIp]), ReadLeadingInteger(texts[kColumnHttpPort])});
    }
    std::vector<DeviceUpgradeOutcome> outcomes;
    // With no row selected there is nothing to confirm or upload, and the status line reads 0 of
    // 0.
    if (!targets.empty()) {
        if (!Confirm(window_,
                     ConfirmationText(Caption(kCaptionUpgradeStart, language_),
                                      ControlText(kIdPackagePath), targets),
                     Tone::kQuestion))
            return;
        // The uploads read this copy, so they all use the path as it was when the batch began.
        const std::string package = package_path_;
        // The dialog opens with the text of step 1, before the batch has reported anything. The
        // locals captured by reference stay alive because RunBusy returns only with the outcomes.
        outcomes = RunBusy(
            window_, StepText(1, targets.size(), targets.front()),
            [&](BusyControl& busy) {
                int number = 0;
                UpgradeBatchSteps steps;
                steps.before_each = [&](const UpgradeTarget& target) {
                    // Raised before the report, so the first device is step 1: with three targets
                    // the texts run from "1 / 3" to "3 / 3".
                    ++number;
                    busy.ReportStep(number, static_cast<int>(targets.size()),
                                    StepText(number, targets.size(), target));
                };
                steps.upload = [&](const std::string& host, int port) {
                    UploadControl control;
                    // The upload asks this callback whether Cancel was pressed; the dialog does
                    // not stop it directly.
                    control.cancelled = [&busy] { return busy.Cancelled(); };
                    control.on_progress = [&busy](const UploadProgress& progress) {
                        busy.ReportProgress(static_cast<long long>(progress.bytes_sent),
                                            static_cast<long long>(progress.package_size));
                    };
                    return UploadPackage(host, port, package, control);
                };
                return RunUpgradeBatch(targets, steps);
            },
            BusyOptions{.show_progress = true, .cancellable = true, .show_steps = true});
        ::ShowWindow(Control(kIdUpgradeStatus), SW_HIDE);
    }
    // Only kUploadSucceeded counts as taken. The total is the number of outcomes, not of selected
    // rows: three outcomes with one failure read "2 of 3".
    const auto took = std::count_if(outcomes.begin(), outcomes.end(), [](const auto& outcome) {
        return outcome.code == kUploadSucceeded;
    });
    SetStatus(L"Upgrade: " + std::to_wstring(took) + L" of " + std::to_wstring(outcomes.size()) +
              L" devices took the package");
    Tell(window_, UpgradeSummary(outcomes, CoreTextTranslation(language_)),
         AllSucceeded(outcomes) ? Tone::kInformation : Tone::kWarning);
}

}  // namespace vorlisk::winapp
