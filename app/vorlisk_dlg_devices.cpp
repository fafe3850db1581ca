// SPDX-License-Identifier: MIT
// The window's Search command and the device rows it brings.
#include <QLabel>
#include <QMetaObject>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "app/background_task.h"
#include "app/message_box.h"
#include "app/vorlisk_dlg.h"
#include "controls/filter_edit.h"
#include "controls/sort_list_ctrl.h"
#include "core/discovery/device_table.h"
#include "core/discovery/dotted_address.h"
#include "core/platform/trace.h"
#include "core/platform/wall_clock.h"

void CVorliskDlg::OnSearch() {
    device_list_->RemoveAllRows();
    table_ = vorlisk::DeviceTable(device_encoding_);
    rows_handed_to_list_ = 0;
    conflicted_rows_.clear();
    list_changed_ = false;
    overflow_told_ = false;
    SetStatus(tr("Searching\u2026"));
    longest_stall_ms_ = 0;  // what start-up took is no stall of the search
    loop_clock_.restart();
    // The search pauses per interface; rows keep arriving and the window keeps painting.
    RunInBackground(this, tr("Searching..."), [this](TaskControl&) {
        vorlisk::SearchDevices(sockets_, environment_.targets);
    });
    ShowListStatus();  // the requests are out: what has answered so far, later replies update it
}

void CVorliskDlg::AnnounceReply() {
    // One pending call at a time: thousands of queued calls would be run back to back, and
    // the window would neither paint nor take input until the last.
    if (!replies_announced_.exchange(true))
        QMetaObject::invokeMethod(this, &CVorliskDlg::TakeReplies, Qt::QueuedConnection);
}

void CVorliskDlg::TakeReplies() {
    // Cleared first: a reply queued from here on announces itself again.
    replies_announced_.store(false);
    QElapsedTimer slice;
    slice.start();
    while (slice.elapsed() < kReplySliceMs) {
        std::unique_ptr<vorlisk::DeviceReply> reply = replies_.Pop();
        if (!reply)
            break;
        ListReply(*reply);
    }
    FlushListedRows();
    if (replies_.Size() > 0)
        AnnounceReply();  // the rest after painting and input have had their turn
}

void CVorliskDlg::AddDeviceFromQueue() {
    if (std::unique_ptr<vorlisk::DeviceReply> reply = replies_.Pop()) {
        ListReply(*reply);
        FlushListedRows();
    }
}

void CVorliskDlg::ListReply(const vorlisk::DeviceReply& reply) {
    const vorlisk::AddResult result = table_.Add(reply);
    switch (result.outcome) {
        case vorlisk::AddOutcome::kAdded:
            list_changed_ = true;
            break;
        case vorlisk::AddOutcome::kDuplicate:
            if (!result.new_conflict)
                break;
            list_changed_ = true;
            if (result.row < rows_handed_to_list_)
                conflicted_rows_.push_back(result.row);
            break;
        case vorlisk::AddOutcome::kOverflow:
            list_changed_ = true;
            TellOverflowOnce();
            break;
        case vorlisk::AddOutcome::kUnknownType:
            break;
        case vorlisk::AddOutcome::kNoAddress:
            vorlisk::Trace("dropped a reply without an IP address, received through " +
                           vorlisk::FormatDottedAddress(reply.interface_address) + " (" +
                           std::to_string(table_.WithoutAddress()) + " in this search)");
            break;
    }
}

void CVorliskDlg::FlushListedRows() {
    if (!list_changed_)
        return;
    list_changed_ = false;
    const auto& devices = table_.Devices();
    if (devices.size() > rows_handed_to_list_) {
        // Copies, in one insertion: the view is woken once per batch, not once per row.
        device_list_->AppendDevices(std::vector<vorlisk::ListedDevice>(
            devices.begin() + static_cast<std::ptrdiff_t>(rows_handed_to_list_), devices.end()));
        rows_handed_to_list_ = devices.size();
    }
    // The window's rows all come from the table in its order: a table row is a list arrival.
    for (size_t row : conflicted_rows_) device_list_->UpdateDevice(row, devices[row]);
    conflicted_rows_.clear();
    ShowListStatus();
    if (environment_.print_row_timing)
        PrintRowTiming();
}

void CVorliskDlg::ShowListStatus() {
    const int listed = device_list_->ListedCount();
    QString text = listed == 1 ? tr("1 device listed") : tr("%1 devices listed").arg(listed);
    if (!filter_->text().isEmpty())
        text += tr(", %1 shown").arg(device_list_->rowCount());
    if (const size_t conflicts = table_.ConflictCount())
        text += conflicts == 1 ? tr("; 1 IP conflict") : tr("; %1 IP conflicts").arg(conflicts);
    if (const size_t left_out = table_.LeftOut())
        text += tr("; %1%2 left out, the list is full")
                    .arg(left_out)
                    .arg(table_.LeftOutSaturated() ? QStringLiteral("+") : QString());
    SetStatus(text);
}

void CVorliskDlg::TellOverflowOnce() {
    if (overflow_told_)
        return;
    overflow_told_ = true;
    // After the slice, so the box's own event loop does not run inside the listing.
    QTimer::singleShot(0, this, [this] {
        ShowMessage(this,
                    tr("The list holds at most %1 devices; further devices of this "
                       "search are left out.")
                        .arg(vorlisk::kMaxListedDevices),
                    QMessageBox::Warning);
    });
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
    // Whole microseconds padded to six digits: 5000000 ns print as .005000.
    std::printf("rows=%d t=%lld.%06ld stall_ms=%lld\n", device_list_->ListedCount(),
                static_cast<long long>(now.seconds), static_cast<long>(now.nanoseconds / 1000),
                static_cast<long long>(longest_stall_ms_));
    std::fflush(stdout);
}

void CVorliskDlg::WatchEventLoop() {
    auto* tick = new QTimer(this);
    loop_clock_.start();
    // restart() returns the milliseconds since the last tick, so a handler that blocks the loop
    // for 80 ms shows up as a gap of at least 80.
    connect(tick, &QTimer::timeout, this,
            [this] { longest_stall_ms_ = std::max(longest_stall_ms_, loop_clock_.restart()); });
    tick->start(5);
}
