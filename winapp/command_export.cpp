// SPDX-License-Identifier: MIT
// The device list's own commands: copy the selected rows, export every row as CSV or JSON.
#include <windows.h>

#include <commdlg.h>

#include <cstdio>
#include <cstring>

#include "core/listing/device_listing.h"
#include "core/platform/text_codec.h"
#include "ui/text_format.h"
#include "winapp/main_window.h"
#include "winapp/operator.h"

namespace vorlisk::winapp {
namespace {

constexpr wchar_t kExportFilter[] = L"CSV (*.csv)\0*.csv\0JSON (*.json)\0*.json\0";

// "" on Cancel; the chosen type's extension added when the name has none.
std::wstring ChooseExportFile(HWND owner) {
    wchar_t path[MAX_PATH * 4] = L"devices.csv";
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = kExportFilter;
    dialog.lpstrFile = path;
    dialog.nMaxFile = static_cast<DWORD>(std::size(path));
    dialog.lpstrDefExt = L"csv";
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER;
    const DialogShownTrace trace;
    return ::GetSaveFileNameW(&dialog) ? path : L"";
}

bool EndsWith(const std::wstring& text, const std::wstring& end) {
    return text.size() >= end.size() &&
           _wcsicmp(text.c_str() + text.size() - end.size(), end.c_str()) == 0;
}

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
    bool Close() {
        const bool closed = std::fclose(file_) == 0;
        file_ = nullptr;
        return closed;
    }

  private:
    std::FILE* file_;
};

}  // namespace

bool MainWindow::ExportList(const std::wstring& path) {
    const ListingFormat format =
        EndsWith(path, L".json") ? ListingFormat::kJson : ListingFormat::kCsv;
    OutputFile file(path);
    if (!file.Get())
        return false;
    bool written = true;
    const std::vector<const ListedDevice*> devices = rows_.InListOrder();
    WriteDevices(devices, format, [&](std::string_view piece) {
        written = written && std::fwrite(piece.data(), 1, piece.size(), file.Get()) == piece.size();
    });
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

void MainWindow::OnCopy() {
    std::wstring text;
    for (int column = 0; column < kColumnCount; ++column)
        text += (column ? L"\t" : L"") + list_->HeaderText(column);
    for (size_t row : list_->SelectedRows()) {
        text += L"\r\n";
        for (int column = 0; column < kColumnCount; ++column)
            text += (column ? L"\t" : L"") + rows_.CellText(row, column);
    }
    if (!::OpenClipboard(window_))
        return;
    ::EmptyClipboard();
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    if (HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        std::memcpy(::GlobalLock(memory), text.c_str(), bytes);
        ::GlobalUnlock(memory);
        if (!::SetClipboardData(CF_UNICODETEXT, memory))
            ::GlobalFree(memory);
    }
    ::CloseClipboard();
}

}  // namespace vorlisk::winapp
