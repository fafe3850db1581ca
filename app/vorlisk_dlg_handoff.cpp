// SPDX-License-Identifier: MIT
// The Add command: hands the selected devices to the client program's window.
#include "app/vorlisk_dlg.h"
#include "app/x11_messages.h"
#include "core/discovery/dotted_address.h"
#include "core/webapi/client_handoff.h"

// Posts one X11 message for each selected row to the client's window, carrying the row's address
// and its tag. The window is found by the title read from the client's configuration file; without
// an X11 display or a matching window, no message is posted.
void CVorliskDlg::OnBnClickedAdd() {
    const std::wstring title =
        vorlisk::ReadClientWindowTitle(environment_.client_config_path.toStdString());
    auto display = vorlisk::x11::Display::Open();
    if (!display)
        return;
    const xcb_window_t client =
        display->FindTopLevelWindow(QString::fromStdWString(title).toStdString());
    if (client == XCB_WINDOW_NONE)
        return;
    for (const DeviceListRow& row : SelectedRows()) {
        const uint32_t address =
            vorlisk::ParseDottedAddress(std::wstring_view(row.ip.toStdWString()));
        display->PostMessage(client, {vorlisk::kClientHandoffMessage, address, row.tag});
    }
}
