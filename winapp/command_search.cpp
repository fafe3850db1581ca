// SPDX-License-Identifier: MIT
// The Search command and the device rows it brings.
#include <chrono>

#include "core/discovery/search.h"
#include "core/platform/trace.h"
#include "winapp/main_window.h"

namespace vorlisk::winapp {
namespace {

// With the insertion and the repaint after it, the loop waits less than a frame.
constexpr std::chrono::milliseconds kReplySlice{3};

std::wstring Plural(size_t count, const wchar_t* one, const wchar_t* many) {
    return std::to_wstring(count) + (count == 1 ? one : many);
}

}  // namespace

void MainWindow::OnSearch() {
    rows_.Clear();
    table_ = DeviceTable(web_settings_.Encoding());
    rows_handed_to_list_ = 0;
    conflicted_rows_.clear();
    list_changed_ = false;
    list_->RowsChanged();
    SetStatus(L"Searching\u2026");
    SearchDevices(sockets_);
    ShowListStatus();
}

void MainWindow::AnnounceReply() {
    // One message in the queue at a time: thousands would keep painting and input waiting.
    if (!replies_announced_.exchange(true))
        ::PostMessageW(window_, kDeviceReplyMessage, 0, 0);
}

void MainWindow::TakeReplies() {
    replies_announced_.store(false);
    const auto end = std::chrono::steady_clock::now() + kReplySlice;
    while (std::chrono::steady_clock::now() < end) {
        std::unique_ptr<DeviceReply> reply = replies_.Pop();
        if (!reply)
            break;
        ListReply(*reply);
    }
    FlushListedRows();
    if (replies_.Size() > 0)
        AnnounceReply();
}

void MainWindow::ListReply(const DeviceReply& reply) {
    const AddResult result = table_.Add(reply);
    switch (result.outcome) {
        case AddOutcome::kAdded:
        case AddOutcome::kOverflow:
            list_changed_ = true;
            break;
        case AddOutcome::kDuplicate:
            if (!result.new_conflict)
                break;
            list_changed_ = true;
            if (result.row < rows_handed_to_list_)
                conflicted_rows_.push_back(result.row);
            break;
        case AddOutcome::kUnknownType:
            break;
    }
}

void MainWindow::FlushListedRows() {
    if (!list_changed_)
        return;
    list_changed_ = false;
    const auto& devices = table_.Devices();
    for (; rows_handed_to_list_ < devices.size(); ++rows_handed_to_list_)
        rows_.Append(devices[rows_handed_to_list_]);
    for (size_t row : conflicted_rows_) rows_.Update(row, devices[row]);
    conflicted_rows_.clear();
    list_->RowsChanged();
    ShowListStatus();
    Trace("window lists " + std::to_string(rows_.ListedCount()) + " devices");
}

void MainWindow::ShowListStatus() {
    std::wstring text = Plural(rows_.ListedCount(), L" device listed", L" devices listed");
    if (!rows_.Filter().empty())
        text += L", " + std::to_wstring(rows_.ShownCount()) + L" shown";
    if (const size_t conflicts = table_.ConflictCount())
        text += L"; " + Plural(conflicts, L" IP conflict", L" IP conflicts");
    if (const size_t left_out = table_.LeftOut())
        text += L"; " + std::to_wstring(left_out) + (table_.LeftOutSaturated() ? L"+" : L"") +
                L" left out, the list is full";
    SetStatus(text);
}

void MainWindow::OnFilterChanged() {
    rows_.SetFilter(ControlText(kIdFilter));
    list_->ClearSelection();
    list_->RowsChanged();
    ShowListStatus();
}

}  // namespace vorlisk::winapp
