// SPDX-License-Identifier: MIT
// What only this window can do, asked by the shared command router (ui/command_router.h): the
// filter field, the clipboard, the list's selection and the forms of the assign commands.
#include <windows.h>

#include <cstring>

#include "winapp/as_they_come_form.h"
#include "winapp/assign_form.h"
#include "winapp/main_window.h"

namespace vorlisk::winapp {

void MainWindow::ClearFilter() {
    ::SetWindowTextW(Control(ui::IDC_FILTER), L"");  // EN_CHANGE shows every row again
}

// As text with the system's line ends.
void MainWindow::CopyToClipboard(const std::wstring& text) {
    std::wstring lines;
    lines.reserve(text.size() + text.size() / 16);
    for (wchar_t c : text) {
        if (c == L'\n')
            lines += L'\r';
        lines += c;
    }
    if (!::OpenClipboard(window_))
        return;
    ::EmptyClipboard();
    const size_t bytes = (lines.size() + 1) * sizeof(wchar_t);
    if (HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        std::memcpy(::GlobalLock(memory), lines.c_str(), bytes);
        ::GlobalUnlock(memory);
        if (!::SetClipboardData(CF_UNICODETEXT, memory))
            ::GlobalFree(memory);
    }
    ::CloseClipboard();
}

std::vector<size_t> MainWindow::SelectedRowNumbers() const {
    return list_->SelectedRows();
}

void MainWindow::SelectOnly(size_t row) {
    list_->SelectOnly(row);
}

std::unique_ptr<ui::AssignForm> MainWindow::NewAssignForm() {
    return std::make_unique<WinAssignForm>(window_, texts_);
}

std::unique_ptr<ui::AsTheyComeForm> MainWindow::NewAsTheyComeForm() {
    return std::make_unique<WinAsTheyComeForm>(window_, texts_);
}

}  // namespace vorlisk::winapp
