// The window's Search command and the device rows it brings.
#include <time.h>

#include <QMetaObject>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "app/background_task.h"
#include "app/vorlisk_dlg.h"
#include "controls/sort_list_ctrl.h"
#include "core/discovery/device_row.h"

namespace {

QString ToQString(const std::wstring& text) {
    return QString::fromStdWString(text);
}

}  // namespace

void CVorliskDlg::OnSearch() {
    device_list_->RemoveAllRows();
    longest_stall_ms_ = 0;  // what start-up took is no stall of the search
    loop_clock_.restart();
    // The search pauses per interface; rows keep arriving and the window keeps painting.
    RunInBackground(this, QStringLiteral("Searching..."), [this](TaskControl&) {
        vorlisk::SearchDevices(sockets_, environment_.targets);
    });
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
    while (replies_.Size() > 0 && slice.elapsed() < kReplySliceMs) AddDeviceFromQueue();
    if (replies_.Size() > 0)
        AnnounceReply();  // the rest after painting and input have had their turn
}

void CVorliskDlg::AddDeviceFromQueue() {
    std::unique_ptr<vorlisk::DeviceReply> reply = replies_.Pop();
    if (!reply)
        return;
    const QString ip = ToQString(vorlisk::ReplyIpText(reply->bytes, device_encoding_));
    if (device_list_->ContainsText(vorlisk::kColumnIp, ip))
        return;
    const int row_count = device_list_->rowCount();
    auto row =
        vorlisk::BuildDeviceRow(reply->bytes, static_cast<size_t>(row_count), device_encoding_);
    if (!row)
        return;
    device_list_->setUpdatesEnabled(false);
    QStringList texts;
    for (const std::wstring& text : row->texts) texts << ToQString(text);
    const int added = device_list_->AppendRow(texts);
    device_list_->SetRowTag(added, row->tag);
    device_list_->setUpdatesEnabled(true);
    if (environment_.print_row_timing)
        PrintRowTiming();
}

void CVorliskDlg::PrintRowTiming() const {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::printf("rows=%d t=%ld.%06ld stall_ms=%lld\n", device_list_->rowCount(),
                static_cast<long>(now.tv_sec), now.tv_nsec / 1000,
                static_cast<long long>(longest_stall_ms_));
    std::fflush(stdout);
}

void CVorliskDlg::WatchEventLoop() {
    auto* tick = new QTimer(this);
    loop_clock_.start();
    connect(tick, &QTimer::timeout, this,
            [this] { longest_stall_ms_ = std::max(longest_stall_ms_, loop_clock_.restart()); });
    tick->start(5);
}
