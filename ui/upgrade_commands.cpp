// SPDX-License-Identifier: MIT
// The window's firmware upgrade: the package choice and the batch upload.
#include <algorithm>

#include "core/common/leading_integer.h"
#include "core/listing/safe_text.h"
#include "core/platform/text_codec.h"
#include "core/upgrade/upgrade_batch.h"
#include "core/upgrade/upgrade_messages.h"
#include "core/upgrade/upload_package.h"
#include "ui/firmware_column.h"
#include "ui/text_format.h"
#include "ui/window_commands.h"

namespace vorlisk::ui {
namespace {

constexpr size_t kPackagePathCapacity = 260;  // with its NUL, like the devices' own tools
// Devices the confirmation names one by one; the rest are counted.
constexpr size_t kListedDevices = 20;

// A device's IP text on one line: escaped as in the CLI, so a line break inside it cannot
// pass for another device.
std::wstring DeviceText(const std::string& ip_text) {
    return FromUtf8(TerminalSafe(FromUtf8(ip_text)));
}

// The start message, the package and the devices it goes to.
std::wstring ConfirmationText(const Catalogue& texts, const std::wstring& package,
                              const std::vector<UpgradeTarget>& targets) {
    std::wstring text = texts.Text(TextId::kUpgradeStart) + L"\n" + package + L"\n\n" +
                        Format(texts.Text(TextId::kUpgradeDevices), {Number(targets.size())});
    for (size_t i = 0; i < targets.size() && i < kListedDevices; ++i)
        text += L"\n" + DeviceText(targets[i].ip_text) + L":" + Number(targets[i].port);
    if (targets.size() > kListedDevices)
        text +=
            L"\n" + Format(texts.Text(TextId::kAndMore), {Number(targets.size() - kListedDevices)});
    return text;
}

// "2 / 5: 10.0.0.12": the device being upgraded.
std::wstring StepText(size_t number, size_t count, const std::string& ip_text) {
    return Number(number) + L" / " + Number(count) + L": " + DeviceText(ip_text);
}

// The device's line: its step, and once it is not what the device took that its bar counts,
// or that every byte is with the device, that too.
std::wstring DeviceLine(const Catalogue& texts, const std::wstring& step,
                        const UploadProgress& progress) {
    if (progress.Finishing())
        return step + L" \u2013 " + texts.Text(TextId::kUploadFinishing);
    if (progress.as_sent)
        return step + L" \u2013 " + texts.Text(TextId::kProgressAsSent);
    return step;
}

}  // namespace

void WindowCommands::ChoosePackage() {
    package_path_.clear();
    const std::optional<std::wstring> chosen = services_.ChoosePackageFile();
    if (!chosen || chosen->empty())
        return;
    const auto path = EncodeFromWide(*chosen);
    if (!path || path->size() >= kPackagePathCapacity) {
        operator_.Tell(
            Format(texts_.Text(TextId::kPackagePathUnusable), {Number(kPackagePathCapacity - 1)}),
            Icon::kWarning);
        return;
    }
    package_path_ = *path;
    view_.SetFieldText(IDC_PACKAGE_PATH, *chosen);
}

std::vector<DeviceUpgradeOutcome> WindowCommands::UploadBehindProgress(
    const std::vector<UpgradeTarget>& targets, bool& cancelled) {
    const std::string package_path = package_path_;
    const size_t parallel = std::clamp<size_t>(settings_.uploads_at_once, 1, kMaxUploadsAtOnce);
    const bool lanes = parallel > 1 && targets.size() > 1;
    BusyOptions options{.show_progress = true, .cancellable = true, .show_steps = true};
    if (lanes)
        options.lanes = std::min(parallel, targets.size());
    // Several at once, each lane names its device: the dialog's own line names the batch.
    const std::wstring label = lanes ? texts_.Text(TextId::kFirmwareUpgrade)
                                     : StepText(1, targets.size(), targets.front().ip_text);
    return RunBusy(
        operator_, label,
        [&](TaskControl& task) {
            if (lanes)
                task.SetLaneTotal(targets.size());
            UpgradeBatchSteps steps;
            // Each device's line as shown: an element is only touched by its device's upload.
            std::vector<std::wstring> lines(targets.size());
            // One after the other, the label names the device; several at once, each its bar.
            steps.before_each = [&](size_t index, const UpgradeTarget& target) {
                const std::wstring label = StepText(index + 1, targets.size(), target.ip_text);
                lines[index] = label;
                if (lanes)
                    return task.BeginLane(index, label);
                task.ReportStep(static_cast<int>(index + 1), static_cast<int>(targets.size()),
                                label);
            };
            steps.after_each = [&](size_t index, const DeviceUpgradeOutcome&) {
                if (lanes)
                    task.EndLane(index);
            };
            BatchUploadControl control;
            control.cancelled = [&task] { return task.Cancelled(); };
            control.on_progress = [&](size_t index, const UploadProgress& progress) {
                const auto taken = static_cast<long long>(progress.bytes);
                const auto size = static_cast<long long>(progress.package_size);
                const std::wstring line = DeviceLine(
                    texts_, StepText(index + 1, targets.size(), targets[index].ip_text), progress);
                const bool relabel = line != lines[index];
                lines[index] = line;
                if (lanes) {
                    task.ReportLaneProgress(index, taken, size);
                    if (relabel)
                        task.RelabelLane(index, line);
                    return;
                }
                task.ReportProgress(taken, size);
                if (relabel)
                    task.RelabelStep(line);
            };
            steps.upload = PackageUpload(package_path, control);
            auto batch = RunUpgradeBatch(targets, steps, parallel);
            cancelled = task.Cancelled();
            return batch;
        },
        options);
}

void WindowCommands::Upgrade() {
    if (package_path_.empty())
        return;
    std::vector<DeviceRef> devices = view_.SelectedDevices();
    for (DeviceRef& device : devices)
        if (!UseNewAddress(device))
            return;
    std::vector<UpgradeTarget> targets;
    for (const DeviceRef& device : devices)
        targets.push_back({ToUtf8(device.ip), ReadLeadingInteger(device.http_port)});
    std::vector<DeviceUpgradeOutcome> outcomes;
    bool cancelled = false;
    if (!targets.empty()) {
        const std::wstring package = DecodeToWide(package_path_).value_or(L"");
        if (!operator_.Confirm(ConfirmationText(texts_, package, targets), Icon::kQuestion))
            return;
        outcomes = UploadBehindProgress(targets, cancelled);
        view_.HideControl(IDC_UPGRADE_STATUS);
    }
    // The version read before is no longer what a device that took the package runs.
    for (size_t i = 0; i < outcomes.size(); ++i)
        if (outcomes[i].Succeeded())
            view_.ShowFirmware(devices[i].mac, {});
    const auto took = std::count_if(outcomes.begin(), outcomes.end(),
                                    [](const auto& outcome) { return outcome.Succeeded(); });
    const TextId status = cancelled ? TextId::kUpgradeCancelled : TextId::kUpgradeTook;
    operator_.SetStatus(Format(texts_.Text(status), {Number(took), Number(outcomes.size())}));
    operator_.Tell(
        UpgradeSummary(outcomes,
                       [this](const std::wstring& english) { return texts_.Core(english); }),
        AllSucceeded(outcomes) ? Icon::kInformation : Icon::kWarning);
}

}  // namespace vorlisk::ui
