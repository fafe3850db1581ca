// SPDX-License-Identifier: MIT
#include "ui/command_router.h"

#include "core/discovery/device_row.h"
#include "ui/text_format.h"

namespace vorlisk::ui {

CommandRouter::CommandRouter(WindowCommands& commands, const DeviceRows& rows,
                             WindowActions& window, Operator& person, const Catalogue& texts)
    : commands_(commands), rows_(rows), window_(window), operator_(person), texts_(texts) {}

void CommandRouter::Run(Command command) {
    switch (command) {
        case Command::kNone:
            return;
        case Command::kSearch:
            return window_.Search();
        case Command::kClose:
            return window_.Close();
        case Command::kAdd:
            return commands_.HandOffSelected();
        case Command::kOpenWeb:
            return commands_.OpenSelectedWebPages();
        case Command::kModifyIp:
            return commands_.ModifyIp();
        case Command::kUseDhcp:
            return commands_.UseDhcp();
        case Command::kPing:
            return commands_.Ping();
        case Command::kAddFile:
            return commands_.ChoosePackage();
        case Command::kUpgrade:
            return commands_.Upgrade();
        case Command::kFirmwareGet:
            return commands_.ReadFirmwareVersion();
        case Command::kP2pGet:
            return commands_.ReadP2pSettings();
        case Command::kP2pSave:
            return commands_.SaveP2pSettings();
    }
}

// An entry that needs a row does nothing without one: the row may have left the list while
// the menu was open.
void CommandRouter::Run(RowAction action, std::optional<size_t> row) {
    switch (action) {
        case RowAction::kCopy:
            return CopySelectedRows();
        case RowAction::kCopyIp:
            return IsRow(row) ? CopyRowCell(*row, kColumnIp) : void();
        case RowAction::kCopyMac:
            return IsRow(row) ? CopyRowCell(*row, kColumnMac) : void();
        case RowAction::kOpenWeb:
            return IsRow(row) ? commands_.OpenWebPage(DeviceAt(*row)) : void();
        case RowAction::kFirmware:
            if (!IsRow(row))
                return;
            window_.SelectOnly(*row);
            return commands_.ReadFirmwareVersion();
        case RowAction::kFirmwareVersions:
            return commands_.ReadFirmwareVersions(rows_.InListOrder());
        case RowAction::kPing:
            return IsRow(row) ? commands_.PingRow(DeviceAt(*row)) : void();
        case RowAction::kMoveToNetwork:
            return IsRow(row) ? commands_.MoveToNetwork(rows_.Device(*row), rows_.InListOrder())
                              : void();
        case RowAction::kAssign:
            return AssignAddresses();
        case RowAction::kAsTheyCome:
            return AssignAsTheyCome();
        case RowAction::kExport:
            return window_.SaveList();
        case RowAction::kAutoRefresh:
            return window_.SetAutoRefresh(!window_.AutoRefreshOn());
        case RowAction::kSendToClient:
            return commands_.HandOffSelected();
    }
}

bool CommandRouter::RunKey(WindowKey key, KeyModifiers modifiers, KeyPlace place) {
    switch (MainWindowKeyAction(key, modifiers, place)) {
        case KeyAction::kPassOn:
            return false;
        case KeyAction::kSearch:
            window_.Search();
            break;
        case KeyAction::kHandOff:
            Run(Command::kAdd);
            break;
        case KeyAction::kClearFilter:
            window_.ClearFilter();
            break;
        case KeyAction::kNothing:
            break;
    }
    return true;
}

void CommandRouter::CopySelectedRows() {
    const std::vector<size_t> selected = window_.SelectedRowNumbers();
    if (selected.empty())
        return;
    window_.CopyToClipboard(rows_.CopyText(texts_, selected));
    operator_.SetStatus(selected.size() == 1
                            ? texts_.Text(TextId::kOneRowCopied)
                            : Format(texts_.Text(TextId::kRowsCopied),
                                     {Number(static_cast<long long>(selected.size()))}));
}

void CommandRouter::AssignAddresses() {
    std::vector<const ListedDevice*> selected;
    for (size_t row : window_.SelectedRowNumbers()) selected.push_back(&rows_.Device(row));
    const std::unique_ptr<AssignForm> form = window_.NewAssignForm();
    commands_.AssignAddresses(selected, rows_.InListOrder(), *form);  // the list follows them
}

void CommandRouter::AssignAsTheyCome() {
    bool assigned = false;
    {
        const std::unique_ptr<AsTheyComeForm> form = window_.NewAsTheyComeForm();
        assigned = commands_.AssignAsTheyCome(*form);
    }  // the running list closes before the search
    if (assigned)
        window_.Search();
}

DeviceRef RowDevice(const DeviceRows& rows, size_t row) {
    const DeviceRow& device = rows.Device(row).row;
    return {device.texts[kColumnIp], device.texts[kColumnHttpPort], device.texts[kColumnMac],
            device.tag, rows.ChangingTo(row)};
}

void CommandRouter::CopyRowCell(size_t row, int column) {
    window_.CopyToClipboard(ui::CopyCell(column, rows_.CellText(row, column)));
}

}  // namespace vorlisk::ui
