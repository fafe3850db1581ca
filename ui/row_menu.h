// SPDX-License-Identifier: MIT
#pragma once
// The device list's row menu, one table for every window: each entry's caption and what it
// does. A window builds its menu from the entries and carries the chosen action out on the
// row under the pointer. A new entry is a new action, its caption and a line in the table.
#include <optional>
#include <span>
#include <vector>

#include "ui/texts.h"

namespace vorlisk::ui {

enum class RowAction {
    kCopy,              // the selected rows, as Ctrl+C
    kCopyIp,            // the row's IP address alone
    kCopyMac,           // the row's MAC alone
    kOpenWeb,           // the row's web page
    kFirmware,          // the row selected, then Firmware Get
    kFirmwareVersions,  // the selected rows' versions (every row's when none is selected)
    kPing,              // the row's address
    kMoveToNetwork,     // the row's device onto the network of an interface of this machine
    kAssign,            // addresses for the selected rows, as Ctrl+Shift+A
    kAsTheyCome,        // addresses for factory-default devices, one at a time as they come
    kExport,            // every row, as Ctrl+S
    kAutoRefresh,       // turns the list's auto refresh on or off
    kSendToClient,      // the selected rows to the client program, as Ctrl+Enter
};

struct RowMenuEntry {
    std::optional<TextId> caption;  // none: a separator
    RowAction action;
    bool needs_row;          // shown only when the menu opened over a row
    bool checkable = false;  // a setting: checked while on
};

// Every entry in menu order.
std::span<const RowMenuEntry> RowMenuTable();

// The entries of a menu opened over a row or beside the rows, without those whose action
// the window lacks (`missing`): no separator first, last or next to another.
std::vector<RowMenuEntry> RowMenuEntries(bool over_row, std::span<const RowAction> missing = {});

}  // namespace vorlisk::ui
