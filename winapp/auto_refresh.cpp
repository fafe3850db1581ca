// SPDX-License-Identifier: MIT
// "Auto refresh": the timer that asks the shared logic for a refresh, and the list's side of
// it (rows that follow the devices; their colours come from the list's custom draw).
#include "core/common/trace.h"
#include "core/discovery/interface_networks.h"
#include "ui/profile.h"
#include "winapp/main_window.h"

namespace vorlisk::winapp {

void MainWindow::SetUpAutoRefresh() {
    refresh_ = std::make_unique<ui::AutoRefresh>(*session_, rows_,
                                                 static_cast<ui::AutoRefresh::List&>(*this));
    ::SetTimer(window_, kRefreshTimer, static_cast<UINT>(ui::RefreshSchedule::kTick.count()),
               nullptr);
    refresh_->SetOn(stored_.auto_refresh);
}

void MainWindow::SetAutoRefresh(bool on) {
    refresh_->SetOn(on);
    stored_.auto_refresh = on;
    ui::StoreAutoRefresh(profile_, on);
    if (!profile_.Flush())
        SetStatus(texts_.Text(ui::TextId::kSettingsNotSaved));
    // Traced once the profile is on disk: a reader of the trace may look at the file next.
    Trace(on ? "window auto refresh on" : "window auto refresh off");
}

bool MainWindow::AutoRefreshOn() const {
    return refresh_->On();
}

void MainWindow::AppendFollowed(std::span<const ListedDevice* const> devices) {
    list_->Append(devices);
}

void MainWindow::ReorderFollowed(const std::function<void()>& change) {
    list_->Reorder(change);  // the focus it puts back is no new choice of the operator's
}

void MainWindow::RedrawFollowed(std::span<const size_t> arrivals) {
    list_->RedrawArrivals(arrivals);
}

void MainWindow::EmptyList() {
    list_->RemoveAll();
}

void MainWindow::SendSearchRequests(std::function<void()> sent) {
    rows_.SetNetworks(InterfaceNetworks::Current());
    session_->SendRequests({}, std::move(sent));
}

// Busy work, a message box, the settings and the save dialog disable the window while their
// own message loop runs, in which the timer still ticks; a menu does not.
bool MainWindow::CommandRunning() const {
    return menu_open_ || !::IsWindowEnabled(window_);
}

UINT MainWindow::TrackMenu(HMENU menu, POINT point) {
    menu_open_ = true;
    const UINT chosen =
        ::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY, point.x, point.y, 0, window_, nullptr);
    menu_open_ = false;
    return chosen;
}

}  // namespace vorlisk::winapp
