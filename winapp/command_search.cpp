// SPDX-License-Identifier: MIT
// The Search command and the device rows it brings.
#include <chrono>

#include "core/discovery/search.h"
#include "core/common/trace.h"
#include "ui/text_format.h"
#include "winapp/main_window.h"

namespace vorlisk::winapp {
namespace {

// With the insertion and the repaint after it, the loop waits less than a frame.
constexpr std::chrono::milliseconds kReplySlice{3};

}  // namespace

void MainWindow::OnSearch() {
    rows_.Clear();
    table_ = DeviceTable(stored_.web.device_encoding);
    rows_handed_to_list_ = 0;
    conflicted_rows_.clear();
    list_changed_ = false;
    list_->RowsChanged();
    commands_->OnTargetChanged(std::nullopt);
    SetStatus(texts_.Text(ui::TextId::kSearchingStatus));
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
    using ui::TextId;
    const auto count = [](size_t n) { return ui::Number(static_cast<long long>(n)); };
    const size_t listed = rows_.ListedCount();
    std::wstring text = listed == 1
                            ? texts_.Text(TextId::kOneDeviceListed)
                            : ui::Format(texts_.Text(TextId::kDevicesListed), {count(listed)});
    if (!rows_.Filter().empty())
        text += ui::Format(texts_.Text(TextId::kShown), {count(rows_.ShownCount())});
    if (const size_t conflicts = table_.ConflictCount())
        text += conflicts == 1 ? texts_.Text(TextId::kOneConflict)
                               : ui::Format(texts_.Text(TextId::kConflicts), {count(conflicts)});
    if (const size_t left_out = table_.LeftOut())
        text += ui::Format(texts_.Text(TextId::kLeftOut),
                           {count(left_out), table_.LeftOutSaturated() ? L"+" : L""});
    SetStatus(text);
}

void MainWindow::OnFilterChanged() {
    rows_.SetFilter(ControlText(ui::IDC_FILTER));
    list_->ClearSelection();
    commands_->OnTargetChanged(std::nullopt);
    list_->RowsChanged();
    ShowListStatus();
}

}  // namespace vorlisk::winapp
