// SPDX-License-Identifier: MIT
#pragma once
// The device list's columns: their headers and the widths they start with.
#include <array>

#include "core/discovery/device_row.h"
#include "ui/texts.h"

namespace vorlisk::ui {

struct ColumnSetup {
    TextId header;
    int width;  // pixels
};

inline constexpr std::array<ColumnSetup, kColumnCount> kColumns = {{
    {TextId::kIndex, 50},
    {TextId::kModel, 150},
    {TextId::kDeviceName, 100},
    {TextId::kIpAddress, 100},
    {TextId::kHttpPort, 80},
    {TextId::kRtspPort, 80},
    {TextId::kMac, 150},
    {TextId::kChannels, 80},
    {TextId::kFlag, 90},
}};

}  // namespace vorlisk::ui
