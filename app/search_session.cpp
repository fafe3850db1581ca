// SPDX-License-Identifier: MIT
// The window's Search command and the search session's side of the window: the rows it
// brings and the status line.
#include <QLabel>
#include <QMetaObject>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "app/background_task.h"
#include "app/message_box.h"
#include "app/qt_ui.h"
#include "app/vorlisk_dlg.h"
#include "controls/filter_edit.h"
#include "controls/sort_list_ctrl.h"
#include "core/platform/wall_clock.h"

using vorlisk::ui::TextId;

// Links the window to the search session and the device list. TakeReplies and AddDeviceFromQueue
// make the session take replies in; rows reach the list control through RowsArrived and
// RowsChanged, and the status line through ListChanged. A short timer measures how long the event
// loop stalls, and the longest stall since the last search began is printed with the row count
// when row timing is on.
void CVorliskDlg::OnSearch() {
    longest_stall_ms_ = 0;  // what start-up took is no stall of the search
    loop_clock_.restart();
    refresh_->Search(RefreshNow());
}

void CVorliskDlg::TakeReplies() {
    session_->TakeReplies();
}

void CVorliskDlg::AddDeviceFromQueue() {
    session_->TakeOneReply();
}

void CVorliskDlg::Post(std::function<void()> call) {
    QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
}

std::chrono::steady_clock::time_point CVorliskDlg::Now() const {
    return std::chrono::steady_clock::now();
}

void CVorliskDlg::RowsArrived(std::span<const vorlisk::ListedDevice* const> devices) {
    device_list_->AppendDevices(devices);
}

void CVorliskDlg::RowsChanged(std::span<const size_t> arrivals) {
    device_list_->UpdateDevices(arrivals);
}

void CVorliskDlg::ListChanged(const std::wstring& status) {
    SetStatus(QString::fromStdWString(status));
    if (environment_.print_row_timing)
        PrintRowTiming();
}

void CVorliskDlg::TellListFull(const std::wstring& message) {
    ShowMessage(this, QString::fromStdWString(message), QMessageBox::Warning);
}

void CVorliskDlg::ShowListStatus() {
    SetStatus(QString::fromStdWString(session_->ListStatus()));
}

void CVorliskDlg::SetStatus(const QString& text) {
    status_->setText(text);
}

QString CVorliskDlg::StatusText() const {
    return status_->text();
}

void CVorliskDlg::OnFilterChanged(const QString& text) {
    device_list_->SetFilterText(text);
    ShowListStatus();
}

void CVorliskDlg::PrintRowTiming() const {
    const vorlisk::WallTime now = vorlisk::WallClockNow();
    // Nanoseconds become microseconds padded to six digits, so 5000000 ns prints as .005000 and
    // not as .5000.
    std::printf("rows=%d t=%lld.%06ld stall_ms=%lld\n", device_list_->ListedCount(),
                static_cast<long long>(now.seconds), static_cast<long>(now.nanoseconds / 1000),
                static_cast<long long>(longest_stall_ms_));
    // Output to a pipe is buffered in blocks, so a reader would get the line late without the
    // flush.
    std::fflush(stdout);
}

void CVorliskDlg::WatchEventLoop() {
    auto* tick = new QTimer(this);
    // The clock must run before its first restart, be it on a tick or in OnSearch.
    loop_clock_.start();
    // restart returns the milliseconds since the last restart and begins the next interval. A loop
    // blocked for 80 ms therefore gives about 80, an idle one about 5, the timer's own period.
    connect(tick, &QTimer::timeout, this,
            [this] { longest_stall_ms_ = std::max(longest_stall_ms_, loop_clock_.restart()); });
    tick->start(5);
}
