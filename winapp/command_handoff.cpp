// SPDX-License-Identifier: MIT
// The Add command: hands the selected devices to the client program's window.
#include "core/discovery/device_row.h"
#include "core/discovery/dotted_address.h"
#include "core/webapi/client_handoff.h"
#include "winapp/main_window.h"

namespace vorlisk::winapp {
namespace {

constexpr DWORD kTitleCapacity = 256;

// Section "STRING", key "client" of the configuration file; " Tarvo" when nothing was read.
std::wstring ClientTitle(const std::wstring& config_path) {
    wchar_t title[kTitleCapacity] = {};
    const DWORD read = ::GetPrivateProfileStringW(L"STRING", L"client", nullptr, title,
                                                  kTitleCapacity - 1, config_path.c_str());
    return read == 0 ? std::wstring(kDefaultClientTitle) : std::wstring(title, read);
}

}  // namespace

void MainWindow::OnBnClickedAdd() {
    HWND client = ::FindWindowW(nullptr, ClientTitle(options_.client_config_path).c_str());
    if (!client)
        return;
    for (size_t row : list_->SelectedRows()) {
        const ListedDevice& device = rows_.Shown(row);
        const uint32_t address = ParseDottedAddress(std::wstring_view(device.row.texts[kColumnIp]));
        ::PostMessageW(client, kClientHandoffMessage, address, static_cast<LPARAM>(device.row.tag));
    }
}

}  // namespace vorlisk::winapp
