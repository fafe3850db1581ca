// SPDX-License-Identifier: MIT
// The window as the shared commands see it: the address fields, the edit fields and the
// selected rows.
#include <algorithm>

#include "core/common/trace.h"
#include "core/discovery/device_row.h"
#include "core/listing/safe_text.h"
#include "ui/columns.h"
#include "winapp/address_field.h"
#include "winapp/main_window.h"

namespace vorlisk::winapp {

// Moves values between the dialog's controls and the plain structures the shared commands use.
// Reads and writes go straight to the live controls, with no copy kept here, so a getter reports
// whatever the user has typed or ticked at that moment. Row selection and firmware results go
// through the list instead.
ModifySettings MainWindow::AddressFields() const {
    const bool dhcp = ::SendMessageW(Control(ui::IDC_USE_DHCP), BM_GETCHECK, 0, 0) == BST_CHECKED;
    // The initialiser is positional, so this order must match the members of ModifySettings.
    return {ReadAddress(Control(ui::IDC_OLD_IP)),
            ReadAddress(Control(ui::IDC_NEW_IP)),
            ReadAddress(Control(ui::IDC_SUBNET_MASK)),
            ReadAddress(Control(ui::IDC_GATEWAY)),
            ReadAddress(Control(ui::IDC_DNS)),
            dhcp,
            ::IsWindowEnabled(Control(ui::IDC_NEW_IP)) != 0};
}

// Does not apply the enabled state that AddressFields reports last; EnableStaticAddressFields
// changes that separately.
void MainWindow::SetAddressFields(const ModifySettings& fields) {
    WriteAddress(Control(ui::IDC_OLD_IP), fields.old_ip);
    WriteAddress(Control(ui::IDC_NEW_IP), fields.new_ip);
    WriteAddress(Control(ui::IDC_SUBNET_MASK), fields.mask);
    WriteAddress(Control(ui::IDC_GATEWAY), fields.gateway);
    WriteAddress(Control(ui::IDC_DNS), fields.dns);
    ::SendMessageW(Control(ui::IDC_USE_DHCP), BM_SETCHECK,
                   fields.dhcp ? BST_CHECKED : BST_UNCHECKED, 0);
}

void MainWindow::EnableStaticAddressFields(bool enabled) {
    // The old address and DNS boxes keep their state. Disabling IDC_NEW_IP also turns the last
    // value from AddressFields false.
    for (int id : {ui::IDC_NEW_IP, ui::IDC_SUBNET_MASK, ui::IDC_GATEWAY})
        ::EnableWindow(Control(id), enabled);
}

std::wstring MainWindow::FieldText(ui::DialogControlId id) const {
    return ControlText(id);
}

void MainWindow::SetFieldText(ui::DialogControlId id, const std::wstring& text) {
    ::SetWindowTextW(Control(id), text.c_str());
}

void MainWindow::HideControl(ui::DialogControlId id) {
    ::ShowWindow(Control(id), SW_HIDE);
}

std::vector<ui::DeviceRef> MainWindow::SelectedDevices() const {
    std::vector<ui::DeviceRef> devices;
    // With nothing selected the loop is skipped and the result is empty.
    for (size_t row : list_->SelectedRows()) devices.push_back(DeviceAt(row));
    return devices;
}

void MainWindow::ShowFirmware(const std::wstring& mac, const ui::FirmwareCell& cell) {
    list_->SetFirmware(mac, cell);
    // An empty version means there is none to log, so the outcome text takes its place.
    Trace("window shows the firmware of " + TerminalSafe(mac) + ": " +
          (cell.version.empty() ? cell.outcome : TerminalSafe(cell.version)));
}

void MainWindow::FollowAddressChanges(std::span<const ui::AddressChange> changes) {
    refresh_->FollowChanges(changes, Now());
}

void MainWindow::ScrollFirmwareColumnIntoView() {
    const HWND list = list_->Handle();
    const int top = ListView_GetTopIndex(list);
    RECT cell{};
    RECT client{};
    if (ListView_GetItemCount(list) == 0 ||
        !ListView_GetSubItemRect(list, top, ui::kColumnFirmware, LVIR_BOUNDS, &cell) ||
        !::GetClientRect(list, &client))
        return;
    // Sideways only, by as little as brings the whole column (or its start) into view.
    int dx = 0;
    if (cell.right > client.right)
        dx = std::min(cell.right - client.right, cell.left - client.left);
    else if (cell.left < client.left)
        dx = cell.left - client.left;
    if (dx != 0)
        ListView_Scroll(list, dx, 0);
}

}  // namespace vorlisk::winapp
