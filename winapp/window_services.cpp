// SPDX-License-Identifier: MIT
// What the shared commands ask of the system through the window: the browser, the file dialog
// for a package, the client program's window and its title.
#include <windows.h>

#include <commdlg.h>

#include "core/platform/text_codec.h"
#include "core/platform/web_browser.h"
#include "core/webapi/client_handoff.h"
#include "winapp/main_window.h"
#include "winapp/operator.h"

namespace vorlisk::winapp {
namespace {

constexpr size_t kPathCapacity = 1024;

// "Updata Files(*.package;*.PKG)" shows; the patterns after its last "(" filter.
std::wstring PackageFilter(const std::wstring& shown) {
    const size_t open = shown.rfind(L'(');
    const size_t close = shown.rfind(L')');
    std::wstring patterns = L"*.package;*.PKG";
    if (open != std::wstring::npos && close != std::wstring::npos && close > open + 1)
        patterns = shown.substr(open + 1, close - open - 1);
    return shown + L'\0' + patterns + L'\0';
}

}  // namespace

void MainWindow::OpenWebAddress(const std::string& address, std::function<void()> failed) {
    // The shell says at once whether a browser took the address.
    if (OpenWithDefaultHandler(address).status != OpenStatus::kOpened)
        failed();
}

std::optional<std::wstring> MainWindow::ChoosePackageFile() {
    const std::wstring filter = PackageFilter(texts_.Text(ui::TextId::kPackageFilter));
    std::wstring path(kPathCapacity, L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = window_;
    dialog.lpstrFilter = filter.c_str();
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = static_cast<DWORD>(path.size());
    dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER;
    const DialogShownTrace trace;
    if (!::GetOpenFileNameW(&dialog))
        return std::nullopt;
    path.resize(path.find(L'\0'));
    return path;
}

// Section "STRING", key "client" through the system's profile reader, which trims blanks and
// removes enclosing quotes; a missing file, key or value gives the default title, and so does
// a file the profile reader should not open (a directory, a device, a large file). The path is
// made full: a bare file name would be looked for in the Windows folder.
std::wstring MainWindow::ClientWindowTitle() const {
    if (!MayReadClientConfig(options_.client_config_path))
        return kDefaultClientTitle;
    const std::wstring relative = FromUtf8(options_.client_config_path);
    std::wstring path(kPathCapacity, L'\0');
    const DWORD length =
        ::GetFullPathNameW(relative.c_str(), static_cast<DWORD>(path.size()), path.data(), nullptr);
    path.resize(length > 0 && length < path.size() ? length : 0);
    if (path.empty())
        return kDefaultClientTitle;
    std::wstring title(kPathCapacity, L'\0');
    title.resize(::GetPrivateProfileStringW(L"STRING", L"client", L"", title.data(),
                                            static_cast<DWORD>(title.size()), path.c_str()));
    return title.empty() ? kDefaultClientTitle : title;
}

bool MainWindow::PostToWindow(const std::wstring& title,
                              const std::vector<ui::ClientMessage>& messages) {
    HWND client = ::FindWindowW(nullptr, title.c_str());
    if (!client)
        return false;
    for (const ui::ClientMessage& message : messages)
        ::PostMessageW(client, message.message, message.first, static_cast<LPARAM>(message.second));
    return true;
}

}  // namespace vorlisk::winapp
