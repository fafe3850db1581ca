// SPDX-License-Identifier: MIT
#include "ui/row_menu.h"

#include <algorithm>
#include <array>

namespace vorlisk::ui {
namespace {

// A separator: its action is never taken.
constexpr RowMenuEntry Separator(bool needs_row) {
    // The action only fills the field. What marks a separator is the missing caption, which
    // RowMenuEntries tests.
    return {std::nullopt, RowAction::kCopy, needs_row};
}

constexpr std::array kEntries = {
    RowMenuEntry{TextId::kMenuCopy, RowAction::kCopy, true},
    RowMenuEntry{TextId::kMenuCopyIp, RowAction::kCopyIp, true},
    RowMenuEntry{TextId::kMenuCopyMac, RowAction::kCopyMac, true},
    Separator(true),
    RowMenuEntry{TextId::kMenuOpenWeb, RowAction::kOpenWeb, true},
    RowMenuEntry{TextId::kMenuSendToClient, RowAction::kSendToClient, true},
    RowMenuEntry{TextId::kMenuFirmware, RowAction::kFirmware, true},
    RowMenuEntry{TextId::kMenuFirmwareVersions, RowAction::kFirmwareVersions, false},
    RowMenuEntry{TextId::kMenuPing, RowAction::kPing, true},
    Separator(false),
    RowMenuEntry{TextId::kMenuMoveToNetwork, RowAction::kMoveToNetwork, true},
    RowMenuEntry{TextId::kMenuAssign, RowAction::kAssign, true},
    RowMenuEntry{TextId::kMenuAsTheyCome, RowAction::kAsTheyCome, false},
    Separator(false),
    RowMenuEntry{TextId::kMenuExport, RowAction::kExport, false},
    Separator(false),
    RowMenuEntry{TextId::kMenuAutoRefresh, RowAction::kAutoRefresh, false, true},
};

}  // namespace

std::span<const RowMenuEntry> RowMenuTable() {
    return kEntries;
}

// Filters the table in one pass and drops separators left without a neighbour. Beside the rows
// with nothing missing, seven entries remain: firmware versions, as they come, export and auto
// refresh, with a separator between each two.
std::vector<RowMenuEntry> RowMenuEntries(bool over_row, std::span<const RowAction> missing) {
    std::vector<RowMenuEntry> entries;
    for (const RowMenuEntry& entry : kEntries) {
        const bool separator = !entry.caption;
        // Separators skip the `missing` test: they carry kCopy, and a window without Copy would
        // otherwise lose them all.
        if ((entry.needs_row && !over_row) ||
            (!separator &&
             std::find(missing.begin(), missing.end(), entry.action) != missing.end()))
            continue;
        // Looks at what was kept, not at the table, so a group filtered out whole leaves no double
        // separator.
        if (separator && (entries.empty() || !entries.back().caption))
            continue;
        entries.push_back(entry);
    }
    // With kAutoRefresh missing, the separator after Export ends up last and is removed here.
    if (!entries.empty() && !entries.back().caption)
        entries.pop_back();
    return entries;
}

}  // namespace vorlisk::ui
