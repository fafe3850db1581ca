// SPDX-License-Identifier: MIT
#pragma once
// One window's search: the interface sockets, the reply queue and its receiver thread, the
// device table, and the listing of replies in slices short enough that the window keeps
// painting and taking input; the list's status line.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "core/discovery/device_table.h"
#include "core/discovery/interface_socket_set.h"
#include "core/discovery/reply_queue.h"
#include "core/discovery/reply_receiver.h"
#include "core/discovery/search.h"
#include "core/discovery/search_rounds.h"
#include "ui/device_rows.h"
#include "ui/texts.h"

namespace vorlisk::ui {

class SearchSession {
  public:
    // What the session needs of its window; called on the window's thread except Post.
    class Window {
      public:
        virtual ~Window() = default;
        // Runs `call` on the window's thread after what already waits there (paint, input).
        // Called from any thread.
        virtual void Post(std::function<void()> call) = 0;
        virtual std::chrono::steady_clock::time_point Now() const = 0;
        // New table rows in arrival order, for the rows' Append in one insertion.
        virtual void RowsArrived(std::span<const ListedDevice* const> devices) = 0;
        // Rows (by arrival) with new conflict information.
        virtual void RowsChanged(std::span<const size_t> arrivals) = 0;
        // After each batch: the list's status line.
        virtual void ListChanged(const std::wstring& status) = 0;
        // Once per search when the list is full, after the slice that filled it.
        virtual void TellListFull(const std::wstring& message) = 0;
    };

    // A slice lists replies for this long: with the insertion and the repaint that follow,
    // the window's loop waits less than a frame.
    static constexpr std::chrono::milliseconds kSlice{3};

    // `rows` are the window's, for the status line's counts (they outlive the session);
    // `encoding` is the devices' 8-bit character set (empty: the locale's). The receiver
    // starts with StartReceiver.
    SearchSession(InterfaceSocketSet::AddressSource addresses, std::string encoding,
                  const Catalogue& catalogue, const DeviceRows& rows, Window& window);
    ~SearchSession();

    void StartReceiver();
    // The status line's language from here on (a window whose language changed).
    void SetCatalogue(const Catalogue& catalogue) { catalogue_ = catalogue; }
    // Empties the table for a new search (the window empties its rows). A search that keeps
    // the rows (an auto refresh) hands none to the window: the list follows its table later.
    void BeginSearch(bool keep_rows = false);
    // Runs after each batch of replies that a search keeping the rows listed.
    void WhenKeptRowsListed(std::function<void()> listed) { kept_rows_listed_ = std::move(listed); }
    // Devices of a followed list that no longer answer, for the status line.
    void SetNotAnswering(size_t count) { not_answering_ = count; }
    // Sends the requests off the window's thread, which keeps painting and taking input
    // through the first round's pauses; `sent` runs on the window's thread once that round is
    // out, unless another SendRequests came first (it cuts this one's round short). The same
    // requests go out again later on their own, for replies lost on the way.
    void SendRequests(const DiscoveryTargets& targets, std::function<void()> sent);
    // Lists queued replies for at most kSlice, then posts the rest after the window's turn.
    void TakeReplies();
    // Lists at most one queued reply.
    void TakeOneReply();
    // Hands the status line to the window (ListChanged).
    void TellStatus();
    // "N devices listed", the shown, not answering, conflict and left-out counts; nothing
    // before the first search, "Searching…" while a search has listed nothing and its last
    // round is not out yet (the status line is told again once it is).
    std::wstring ListStatus() const;
    // Stops the receiver, closes the sockets and drops queued replies; a second call does
    // nothing.
    void ShutDown();

    InterfaceSocketSet& Sockets() { return sockets_; }
    ReplyQueue& Replies() { return replies_; }
    const DeviceTable& Table() const { return table_; }

  private:
    void StopSending();    // cuts the first round short and waits for its thread
    void AnnounceReply();  // any thread: posts TakeReplies once until it runs
    void ListReply(const DeviceReply& reply);
    // Rows of earlier texts that the reply put in conflict, to be drawn again.
    void MarkOthersConflicted(const AddResult& result);
    void Flush();     // hands new rows and conflicts to the window, then the status line
    void HandRows();  // new rows and conflicts to the window

    Catalogue catalogue_;
    const DeviceRows& rows_;
    Window& window_;
    InterfaceSocketSet sockets_;
    ReplyQueue replies_;
    DeviceTable table_;  // the one duplicate rule, shared with the CLI
    std::unique_ptr<ReplyReceiver> receiver_;
    std::unique_ptr<SearchRounds> rounds_;  // made with the first search's targets
    std::jthread sender_;                   // the last SendRequests' first round
    uint64_t sends_ = 0;                    // SendRequests calls: only the last one's `sent` runs
    size_t rows_handed_ = 0;                // table rows the window has
    std::vector<size_t> conflicted_rows_;   // rows with new conflicts since the flush
    bool list_changed_ = false;             // rows, conflicts or left-out devices since the flush
    bool overflow_told_ = false;
    bool keep_rows_ = false;
    bool searched_ = false;   // a search has begun
    bool searching_ = false;  // a new list's search whose last round is not out yet
    std::function<void()> kept_rows_listed_;
    size_t not_answering_ = 0;
    bool shut_down_ = false;
    std::atomic<bool> announced_{false};
};

}  // namespace vorlisk::ui
