// SPDX-License-Identifier: MIT
// "Auto refresh": the timer that asks the shared logic for a refresh, and the list's side of
// it (rows that follow the devices, their colours come from the model).
#include <QApplication>
#include <QTimer>

#include "app/background_task.h"
#include "app/qt_ui.h"
#include "app/vorlisk_dlg.h"
#include "controls/sort_list_ctrl.h"

using vorlisk::ui::TextId;

void CVorliskDlg::SetUpAutoRefresh() {
    refresh_ = std::make_unique<vorlisk::ui::AutoRefresh>(
        *session_, device_list_->Rows(), static_cast<vorlisk::ui::AutoRefresh::List&>(*this));
    refresh_timer_ = new QTimer(this);
    refresh_timer_->setInterval(static_cast<int>(vorlisk::ui::RefreshSchedule::kTick.count()));
    connect(refresh_timer_, &QTimer::timeout, this, &CVorliskDlg::OnRefreshTick);
    ApplyAutoRefresh();
}

void CVorliskDlg::SetAutoRefresh(bool on) {
    settings_.auto_refresh = on;
    ApplyAutoRefresh();
    if (!SaveWindowSettings(settings_))
        SetStatus(Tr(TextId::kSettingsNotSaved));
}

void CVorliskDlg::ApplyAutoRefresh() {
    refresh_->SetOn(settings_.auto_refresh);
    if (refresh_->WantsTicks())
        refresh_timer_->start();
    else
        refresh_timer_->stop();
}

bool CVorliskDlg::AutoRefreshOn() const {
    return refresh_->On();
}

void CVorliskDlg::OnRefreshTick() {
    if (shut_down_)
        return;
    refresh_->Tick(RefreshNow());
    if (!refresh_->WantsTicks())
        refresh_timer_->stop();
}

std::chrono::steady_clock::time_point CVorliskDlg::RefreshNow() const {
    return environment_.refresh_clock ? environment_.refresh_clock()
                                      : std::chrono::steady_clock::now();
}

// Under a sort, new rows and changed ones move the current row with its device: that is no new
// choice of the operator's, and Old IP keeps what the operator typed.
void CVorliskDlg::AppendFollowed(std::span<const vorlisk::ListedDevice* const> devices) {
    following_rows_moved_ = true;
    device_list_->AppendDevices(devices);
    following_rows_moved_ = false;
}

void CVorliskDlg::ReorderFollowed(const std::function<void()>& change) {
    following_rows_moved_ = true;
    device_list_->ChangeRows(change);
    following_rows_moved_ = false;
}

void CVorliskDlg::RedrawFollowed(std::span<const size_t> arrivals) {
    device_list_->UpdateDevices(arrivals);
}

void CVorliskDlg::FollowAddressChanges(std::span<const vorlisk::ui::AddressChange> changes) {
    refresh_->FollowChanges(changes, RefreshNow());
    if (refresh_->WantsTicks())
        refresh_timer_->start();  // the list waits for the devices: it searches again meanwhile
}

void CVorliskDlg::EmptyList() {
    device_list_->RemoveAllRows();
}

void CVorliskDlg::ShowStatus(const std::wstring& text) {
    SetStatus(QString::fromStdWString(text));
}

void CVorliskDlg::SendSearchRequests(std::function<void()> sent) {
    device_list_->SetNetworks(Networks());
    session_->SendRequests(environment_.targets, std::move(sent));
}

// A question, a dialog, a menu or busy work: each runs an event loop of its own, in which the
// timer still ticks. The window itself runs modal.
bool CVorliskDlg::CommandRunning() const {
    const QWidget* modal = QApplication::activeModalWidget();
    return BackgroundTaskRunning() || (modal != nullptr && modal != this) ||
           QApplication::activePopupWidget() != nullptr;
}
