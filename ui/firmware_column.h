// SPDX-License-Identifier: MIT
#pragma once
// The Firmware column's data: which devices "Read firmware versions" asks, and what a query's
// outcome leaves in a device's cell.
#include <span>
#include <string>
#include <vector>

#include "core/discovery/device_table.h"
#include "core/webapi/firmware_query.h"
#include "ui/window_view.h"

namespace vorlisk::ui {

// What the last firmware query of a device brought: its version, or why none came.
struct FirmwareCell {
    std::wstring version;  // as the device sent it; empty when none came
    std::string outcome;   // the query's outcome (a core text) when no version came
    friend bool operator==(const FirmwareCell&, const FirmwareCell&) = default;
};

// The selected devices, or every row of `rows` (in their order) when none is selected.
std::vector<DeviceRef> FirmwareTargets(const std::vector<DeviceRef>& selected,
                                       std::span<const ListedDevice* const> rows);

// A query's result as its cell.
FirmwareCell FirmwareCellOf(const FirmwareResult& result);

}  // namespace vorlisk::ui
