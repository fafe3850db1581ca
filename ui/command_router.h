// SPDX-License-Identifier: MIT
#pragma once
// Where each control and row-menu entry goes, for both windows: a command of the window logic,
// or what only the window can do, which the router asks of it. A window forwards its clicks,
// keys and menu choices here and carries out nothing itself.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/as_they_come_form.h"
#include "ui/assign_form.h"
#include "ui/device_rows.h"
#include "ui/dialog_template.h"
#include "ui/operator.h"
#include "ui/row_menu.h"
#include "ui/window_commands.h"
#include "ui/window_keys.h"

namespace vorlisk::ui {

// What only a window can do: its own search start, closing, its clipboard, its file dialogs
// and forms, its selection and its timer.
class WindowActions {
  public:
    virtual ~WindowActions() = default;
    virtual void Search() = 0;
    virtual void Close() = 0;
    virtual void ClearFilter() = 0;
    virtual void CopyToClipboard(const std::wstring& text) = 0;
    // Every row to a file the operator chooses (the save dialog and its outcome).
    virtual void SaveList() = 0;
    // The selected rows, as shown rows of the list, ascending.
    virtual std::vector<size_t> SelectedRowNumbers() const = 0;
    virtual void SelectOnly(size_t row) = 0;
    virtual std::unique_ptr<AssignForm> NewAssignForm() = 0;
    virtual std::unique_ptr<AsTheyComeForm> NewAsTheyComeForm() = 0;
    virtual bool AutoRefreshOn() const = 0;
    virtual void SetAutoRefresh(bool on) = 0;
};

// The shown row `row` as the commands see it, with the address it is changing to, if any.
DeviceRef RowDevice(const DeviceRows& rows, size_t row);

class CommandRouter {
  public:
    // All of them outlive the router; `rows` are the list's rows as the window shows them.
    CommandRouter(WindowCommands& commands, const DeviceRows& rows, WindowActions& window,
                  Operator& person, const Catalogue& texts);

    // A control's command (a click, Enter, Space).
    void Run(Command command);
    // A row menu entry, over the shown row `row` (nullopt: beside the rows).
    void Run(RowAction action, std::optional<size_t> row);
    // Enter or Escape as the one key rule has them (ui/window_keys.h); false when the key is
    // the focused control's own.
    bool RunKey(WindowKey key, KeyModifiers modifiers, KeyPlace place);
    // The selected rows to the clipboard, as Ctrl+C does.
    void CopySelectedRows();
    // Addresses for the selected rows; the list follows the devices to them.
    void AssignAddresses();
    // Addresses for devices as they come, then a new search that lists them.
    void AssignAsTheyCome();

  private:
    bool IsRow(std::optional<size_t> row) const { return row && *row < rows_.ShownCount(); }
    DeviceRef DeviceAt(size_t row) const { return RowDevice(rows_, row); }
    void CopyRowCell(size_t row, int column);

    WindowCommands& commands_;
    const DeviceRows& rows_;
    WindowActions& window_;
    Operator& operator_;
    const Catalogue& texts_;
};

}  // namespace vorlisk::ui
