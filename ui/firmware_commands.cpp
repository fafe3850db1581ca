// SPDX-License-Identifier: MIT
// "Read firmware versions": the Firmware column of the list, several devices at a time.
#include <algorithm>
#include <atomic>
#include <memory>
#include <utility>

#include "core/webapi/device_target.h"
#include "core/webapi/firmware_reader.h"
#include "ui/firmware_column.h"
#include "ui/text_format.h"
#include "ui/window_commands.h"

namespace vorlisk::ui {

std::vector<DeviceRef> FirmwareTargets(const std::vector<DeviceRef>& selected,
                                       std::span<const ListedDevice* const> rows) {
    // A selection is returned as it stands, without being checked against the rows.
    if (!selected.empty())
        return selected;
    std::vector<DeviceRef> devices;
    devices.reserve(rows.size());
    // Each device is built from the row's cell texts, so the result holds its own data and does
    // not depend on the rows staying alive.
    for (const ListedDevice* row : rows)
        devices.push_back({row->row.texts[kColumnIp], row->row.texts[kColumnHttpPort],
                           row->row.texts[kColumnMac], row->row.tag});
    return devices;
}

FirmwareCell FirmwareCellOf(const FirmwareResult& result) {
    // Exactly one branch fills each field: success leaves the outcome empty even if the version
    // text is empty too.
    if (result.status == QueryStatus::kOk)
        return {result.version, {}};
    return {{}, DescribeQueryStatus(result.status)};
}

void WindowCommands::ReadFirmwareVersions(std::span<const ListedDevice* const> rows) {
    const std::vector<DeviceRef> devices = FirmwareTargets(view_.SelectedDevices(), rows);
    if (devices.empty())
        return;
    std::vector<DeviceTarget> targets;
    targets.reserve(devices.size());
    for (const DeviceRef& device : devices)
        targets.push_back(TargetFromRow(device.ip, device.http_port));
    const size_t count = devices.size();
    // A device not asked, or whose query a cancel cut, keeps the cell it had.
    bool cancelled = false;
    // The column comes into view with the first version, not before: until then it would show
    // nothing but take the place of the columns the operator looked at. Posted calls may run
    // after this command has returned: they share the flag.
    const auto column_shown = std::make_shared<bool>(false);
    const auto results = RunNow(
        Format(texts_.Text(TextId::kReadingFirmwareVersions), {Number(count)}),
        [&](TaskControl& control) {
            std::atomic<size_t> done{0};
            FirmwareReadControl read;
            read.parallel =
                std::clamp<size_t>(settings_.firmware_connections, 1, kMaxFirmwareConnections);
            read.on_result = [&](size_t index, const FirmwareResult& result) {
                if (result.status == QueryStatus::kCancelled)
                    return;
                // The window's list is the window thread's: the cell goes there by a post.
                operator_.Post(
                    [this, column_shown, mac = devices[index].mac, cell = FirmwareCellOf(result)] {
                        view_.ShowFirmware(mac, cell);
                        if (!cell.version.empty() && !std::exchange(*column_shown, true))
                            view_.ScrollFirmwareColumnIntoView();
                    });
                control.ReportProgress(static_cast<long long>(++done),
                                       static_cast<long long>(count));
            };
            read.cancelled = [&control] { return control.Cancelled(); };
            auto read_results = vorlisk::ReadFirmwareVersions(CancellableClient(control), targets,
                                                              settings_.device_encoding, read);
            cancelled = control.Cancelled();
            return read_results;
        },
        {.show_progress = true, .cancellable = true});
    const auto answered = std::count_if(results.begin(), results.end(), [](const auto& result) {
        return result && result->status == QueryStatus::kOk;
    });
    operator_.SetStatus(Format(
        texts_.Text(cancelled ? TextId::kFirmwareVersionsCancelled : TextId::kFirmwareVersionsRead),
        {Number(static_cast<long long>(answered)), Number(count)}));
}

}  // namespace vorlisk::ui
