// SPDX-License-Identifier: MIT
// The device list's own part: its row menu (each entry goes to the router) and the export of
// every row as CSV or JSON.
#include <windows.h>

#include <commdlg.h>

#include <cstdio>

#include "core/common/trace.h"
#include "core/discovery/device_row.h"
#include "core/listing/device_listing.h"
#include "core/platform/text_codec.h"
#include "ui/device_rows.h"
#include "ui/text_format.h"
#include "winapp/main_window.h"
#include "winapp/operator.h"

namespace vorlisk::winapp {
namespace {

// Saves the device list to a file, copies text to the clipboard and runs the list's row menu.
// OnDeviceListMenu finds the row under the pointer or the focus, builds the menu and passes the
// chosen action to OnRowMenu, which calls the matching method here or a shared command. An export
// goes from ChooseExportFile through ExportList to OutputFile, and the outcome ends in the status
// line or a message box. The copy actions all end in CopyToClipboard.
constexpr wchar_t kExportFilter[] = L"CSV (*.csv)\0*.csv\0JSON (*.json)\0*.json\0";

// "" on Cancel; the chosen type's extension added when the name has none.
std::wstring ChooseExportFile(HWND owner) {
    // The dialog reads this buffer as the suggested name and writes the chosen path back into it.
    wchar_t path[MAX_PATH * 4] = L"devices.csv";
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    // Captions and patterns alternate, each ended by a NUL; the literal's own closing NUL makes
    // the double NUL that ends the list.
    dialog.lpstrFilter = kExportFilter;
    dialog.lpstrFile = path;
    dialog.nMaxFile = static_cast<DWORD>(std::size(path));
    dialog.lpstrDefExt = L"csv";
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER;
    const DialogShownTrace trace;
    return ::GetSaveFileNameW(&dialog) ? path : L"";
}

// Ignores case. The length test comes first because the pointer would otherwise start before the
// text: for "a.JSON" and ".json" the comparison starts at 6 - 5 = 1.
bool EndsWith(const std::wstring& text, const std::wstring& end) {
    return text.size() >= end.size() &&
           _wcsicmp(text.c_str() + text.size() - end.size(), end.c_str()) == 0;
}

// Owns the stream: the destructor closes it on an early exit, and copying is deleted because two
// owners would close it twice.
class OutputFile {
  public:
    explicit OutputFile(const std::wstring& path) : file_(_wfopen(path.c_str(), L"wb")) {}
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile() {
        if (file_)
            std::fclose(file_);
    }
    std::FILE* Get() const { return file_; }
    // Needs an open file, so callers test Get() first. Clearing the pointer keeps the destructor
    // from closing it again.
    bool Close() {
        const bool closed = std::fclose(file_) == 0;
        file_ = nullptr;
        return closed;
    }

  private:
    std::FILE* file_;
};

}  // namespace

// The name alone picks the format, not the type chosen in the dialog: "list.JSON" gives JSON,
// "list.txt" gives CSV.
bool MainWindow::ExportList(const std::wstring& path) {
    const ListingFormat format =
        EndsWith(path, L".json") ? ListingFormat::kJson : ListingFormat::kCsv;
    OutputFile file(path);
    if (!file.Get())
        return false;
    bool written = true;
    rows_.WriteList(format, [&](std::string_view piece) {
        // After one short write the remaining pieces are skipped, and a later success cannot hide
        // the failure.
        written = written && std::fwrite(piece.data(), 1, piece.size(), file.Get()) == piece.size();
    });
    // Close comes first so that it runs even after a failed write; buffered bytes may reach the
    // disk only here, so its result counts too.
    return file.Close() && written;
}

void MainWindow::OnExport() {
    const std::wstring path = ChooseExportFile(window_);
    if (path.empty())
        return;
    if (ExportList(path))
        SetStatus(ui::Format(texts_.Text(ui::TextId::kListSaved),
                             {ui::Number(static_cast<long long>(rows_.ListedCount())), path}));
    else
        Tell(ui::Format(texts_.Text(ui::TextId::kListSaveFailed), {path, L"write error"}),
             ui::Icon::kWarning);
}

// At the pointer, or at the focused row when the menu key opened it.
void MainWindow::OnDeviceListMenu(POINT screen_point) {
    int row = -1;
    if (screen_point.x == -1 && screen_point.y == -1) {
        row = list_->FocusedRow();
        RECT place{};
        ::GetWindowRect(list_->Handle(), &place);
        screen_point = {place.left, place.top};
    } else {
        POINT client = screen_point;
        ::ScreenToClient(list_->Handle(), &client);
        row = list_->RowAt(client);
    }
    const std::vector<ui::RowMenuEntry> entries = ui::RowMenuEntries(row >= 0);
    HMENU menu = ::CreatePopupMenu();
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].caption)
            ::AppendMenuW(menu,
                          MF_STRING | (entries[i].checkable && refresh_->On() ? MF_CHECKED : 0),
                          i + 1, texts_.Text(*entries[i].caption).c_str());
        else
            ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    }
    Trace(row >= 0 ? "window shows the row menu of row " + std::to_string(row)
                   : std::string("window shows the row menu beside the rows"));
    const UINT chosen = TrackMenu(menu, screen_point);
    ::DestroyMenu(menu);
    if (chosen > 0 && chosen <= entries.size())
        router_->Run(entries[chosen - 1].action,
                     row >= 0 ? std::optional<size_t>(row) : std::nullopt);
}

}  // namespace vorlisk::winapp
