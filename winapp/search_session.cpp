// SPDX-License-Identifier: MIT
// The Search command and this window's side of the shared search session: calls posted to the
// window's thread, the rows it brings and the status line.
#include "core/common/trace.h"
#include "core/discovery/interface_networks.h"
#include "winapp/main_window.h"
#include "winapp/operator.h"

namespace vorlisk::winapp {

void MainWindow::OnSearch() {
    refresh_->Search(Now());
}

void MainWindow::ListQueuedReplies() {
    Post([this] { session_->TakeReplies(); });
}

// One message per batch of calls: the calls posted meanwhile run with it.
void MainWindow::Post(std::function<void()> call) {
    bool first = false;
    {
        const std::lock_guard lock(posted_mutex_);
        first = posted_.empty();
        posted_.push_back(std::move(call));
    }
    if (first)
        ::PostMessageW(window_, kPostedCallMessage, 0, 0);
}

void MainWindow::RunPostedCalls() {
    std::vector<std::function<void()>> calls;
    {
        const std::lock_guard lock(posted_mutex_);
        calls.swap(posted_);
    }
    for (const auto& call : calls) call();
}

std::chrono::steady_clock::time_point MainWindow::Now() const {
    return std::chrono::steady_clock::now();
}

void MainWindow::RowsArrived(std::span<const ListedDevice* const> devices) {
    list_->Append(devices);
}

void MainWindow::RowsChanged(std::span<const size_t> arrivals) {
    list_->RedrawArrivals(arrivals);
}

void MainWindow::ListChanged(const std::wstring& status) {
    SetStatus(status);
    Trace("window lists " + std::to_string(rows_.ListedCount()) + " devices");
}

void MainWindow::TellListFull(const std::wstring& message) {
    Tell(message, ui::Icon::kWarning);
}

void MainWindow::ShowListStatus() {
    SetStatus(session_->ListStatus());
}

void MainWindow::OnFilterChanged() {
    list_->SetFilter(ControlText(ui::IDC_FILTER));
    ShowListStatus();
}

}  // namespace vorlisk::winapp
