// SPDX-License-Identifier: MIT
#include "core/discovery/reply_receiver.h"

#include <algorithm>
#include <cstring>

#include "core/platform/socket_io.h"
#include "core/platform/wait.h"

namespace vorlisk {

using Clock = std::chrono::steady_clock;

ReplyReceiver::ReplyReceiver(InterfaceSocketSet& sockets, ReplyQueue& queue, Notify notify)
    : sockets_(sockets), queue_(queue), notify_(std::move(notify)) {}

ReplyReceiver::~ReplyReceiver() {
    Stop();
}

void ReplyReceiver::Start() {
    stop_requested_.store(false);
    finished_.store(false, std::memory_order_release);
    sockets_.SetChangeListener([this] { Wake(); });
    thread_ = std::thread([this] { ReplyReceiverThread(); });
}

void ReplyReceiver::RequestStop() {
    stop_requested_.store(true, std::memory_order_release);
    Wake();
}

void ReplyReceiver::Stop() {
    if (!thread_.joinable())
        return;
    RequestStop();
    thread_.join();  // the thread's end is the finished flag's last word: no need to poll it
    sockets_.SetChangeListener(nullptr);
}

void ReplyReceiver::Wake() {
    wake_.Signal();
}

std::vector<ReplyReceiver::WatchedSocket> ReplyReceiver::WatchedSockets() {
    std::vector<WatchedSocket> watched;
    size_t entries = 0;
    sockets_.ForEachLive([&](InterfaceSocketEntry& entry) {
        if (entries++ >= kMaxWaitSockets)
            return;
        const bool small = entry.receive_buffer < kSmallReceiveBuffer;
        watched.push_back({entry.socket.Get(), entry.local_address, small});
        if (entry.broadcast_receiver.Valid())
            watched.push_back({entry.broadcast_receiver.Get(), entry.local_address, small});
    });
    return watched;
}

void ReplyReceiver::ReplyReceiverThread() {
    std::vector<SocketHandle> wait_set;
    // The wake event, then at most two sockets per entry.
    std::array<bool, 1 + 2 * kMaxWaitSockets> ready_flags{};
    while (!stop_requested_.load(std::memory_order_acquire)) {
        const std::vector<WatchedSocket> watched = WatchedSockets();
        wait_set.assign(1, wake_.Handle());
        for (const WatchedSocket& socket : watched) wait_set.push_back(socket.handle);

        const bool spin = std::any_of(watched.begin(), watched.end(),
                                      [](const WatchedSocket& s) { return s.small_buffer; });
        const bool in_burst = spin && Clock::now() < busy_until_;
        const std::span ready_span(ready_flags.data(), wait_set.size());
        const WaitResult waited = WaitAnyReadable(
            wait_set, ready_span, in_burst ? std::chrono::milliseconds(0) : kWaitTimeout);
        std::vector<WatchedSocket> ready;
        for (size_t i = 0; i < watched.size(); ++i)
            if (ready_span[i + 1])
                ready.push_back(watched[i]);
        if (ready_span[0]) {
            wake_.Drain();
            busy_until_ = Clock::now() + kBurstWindow;
        }
        if (!ready.empty()) {
            const bool caught_up = ReadReadySockets(ready);
            busy_until_ = Clock::now() + kBurstWindow;
            if (caught_up && !spin)
                WaitReadable(wake_.Handle(), kRestAfterData);
        } else if (waited == WaitResult::kFailed ||
                   (waited == WaitResult::kTimedOut && !in_burst)) {
            // A quiet wait: remind the consumer of replies it has not taken yet. Only a failed
            // wait pauses; a pause after a time-out would leave arriving replies unread.
            if (queue_.Size() > 0 && notify_)
                notify_(nullptr);
            if (waited == WaitResult::kFailed)
                std::this_thread::sleep_for(kIdlePause);
        }
    }
    finished_.store(true, std::memory_order_release);
}

bool ReplyReceiver::ReadReadySockets(const std::vector<WatchedSocket>& ready) {
    std::vector<SocketHandle> closed;
    bool caught_up = true;
    for (const WatchedSocket& socket : ready) {
        if (stop_requested_.load(std::memory_order_acquire))
            break;
        // A failure closes the entry's other socket too; its handle may be reused meanwhile.
        if (std::find(closed.begin(), closed.end(), socket.handle) != closed.end())
            continue;
        const SliceEnd end = ReadSlice(socket);
        caught_up = caught_up && end != SliceEnd::kCut;
        if (end == SliceEnd::kFailed) {
            const std::vector<SocketHandle> now_closed = MarkFailed(socket.handle);
            closed.insert(closed.end(), now_closed.begin(), now_closed.end());
        }
    }
    // Once per cycle rather than per batch: a consumer woken for every few replies would spend
    // more on waking than on listing them.
    if (notify_)
        for (const DeviceReply* reply : announced_) notify_(reply);
    announced_.clear();
    return caught_up;
}

bool ReplyReceiver::Accept(ReplyRecord& buffer, size_t received) {
    if (received == 0)
        return false;
    std::memset(buffer.data() + received, 0, kReplySize - received);
    buffer[reply_field::kModel] = 0;
    return IsAcceptedReply(buffer.data(), received);
}

// Batches until the socket would block, the slice ends or a stop is asked for.
ReplyReceiver::SliceEnd ReplyReceiver::ReadSlice(const WatchedSocket& socket) {
    const auto slice_end = Clock::now() + kReadSlice;
    std::array<DatagramSlot, kBatch> slots;
    for (;;) {
        FillBlocks();
        for (size_t i = 0; i < kBatch; ++i) slots[i] = {blocks_[i]->bytes.data(), kReplySize};
        const IoResult result = ReceiveBatch(socket.handle, slots);
        if (result.status != IoStatus::kDone)
            return result.status == IoStatus::kFailed ? SliceEnd::kFailed : SliceEnd::kEmpty;
        for (size_t i = 0; i < result.bytes; ++i) {
            // An oversized datagram is cut by the socket layer: drop it, keep the socket.
            if (slots[i].truncated || !Accept(blocks_[i]->bytes, slots[i].size))
                continue;
            blocks_[i]->interface_address = socket.interface_address;
            accepted_.push_back(std::move(blocks_[i]));
        }
        HandOver();
        if (result.bytes < kBatch)
            return SliceEnd::kEmpty;
        if (Clock::now() >= slice_end || stop_requested_.load(std::memory_order_acquire))
            return SliceEnd::kCut;
    }
}

void ReplyReceiver::FillBlocks() {
    const auto empty = static_cast<size_t>(
        std::count_if(blocks_.begin(), blocks_.end(), [](const auto& block) { return !block; }));
    if (spares_.size() < empty)
        queue_.TakeSpares(spares_, 4 * kBatch);  // one lock for a few batches
    for (auto& block : blocks_) {
        if (block)
            continue;
        if (spares_.empty()) {
            block = std::make_unique<DeviceReply>();
            continue;
        }
        block = std::move(spares_.back());
        spares_.pop_back();
    }
}

void ReplyReceiver::HandOver() {
    const size_t before = announced_.size();
    for (const auto& reply : accepted_) announced_.push_back(reply.get());
    // One lock per batch keeps the reader ahead of a burst of replies.
    announced_.resize(before + queue_.Push(accepted_));
}

std::vector<SocketHandle> ReplyReceiver::MarkFailed(SocketHandle failed) {
    std::vector<SocketHandle> closed;
    sockets_.ForEachLive([&](InterfaceSocketEntry& entry) {
        if (entry.socket.Get() != failed && entry.broadcast_receiver.Get() != failed)
            return;
        closed.push_back(entry.socket.Get());
        closed.push_back(entry.broadcast_receiver.Get());
        entry.socket.Reset();
        entry.broadcast_receiver.Reset();
    });
    return closed;
}

}  // namespace vorlisk
