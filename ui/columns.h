// SPDX-License-Identifier: MIT
#pragma once
// The device list's columns: their headers and the widths they start with. The list shows a
// row's texts, then the Firmware column (versions read afterwards, not in the reply).
#include <array>

#include "core/discovery/device_row.h"
#include "ui/texts.h"

namespace vorlisk::ui {

inline constexpr int kColumnFirmware = kColumnCount;
inline constexpr int kListColumnCount = kColumnCount + 1;
// The column counts whose saved widths the list takes: its own, and the nine saved before the
// Firmware column came (that column then keeps its width).
inline constexpr std::array<int, 2> kSavedColumnCounts = {kListColumnCount, kColumnCount};

struct ColumnSetup {
    TextId header;
    int width;  // pixels
};

inline constexpr std::array<ColumnSetup, kListColumnCount> kColumns = {{
    {TextId::kIndex, 50},
    {TextId::kModel, 150},
    {TextId::kDeviceName, 100},
    {TextId::kIpAddress, 100},
    {TextId::kHttpPort, 80},
    {TextId::kRtspPort, 80},
    {TextId::kMac, 150},
    {TextId::kChannels, 80},
    {TextId::kFlag, 90},
    {TextId::kFirmwareColumn, 110},
}};

}  // namespace vorlisk::ui
