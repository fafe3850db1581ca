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
    const size_t count = std::max<size_t>(1, ConcurrentDatagramReaders());
    running_.store(count);
    for (size_t i = 0; i < count; ++i) {
        readers_.push_back(std::make_unique<Reader>());
        readers_.back()->closes_failed = i == 0;
    }
    for (auto& reader : readers_) threads_.emplace_back([this, &r = *reader] { ReaderThread(r); });
}

void ReplyReceiver::RequestStop() {
    stop_requested_.store(true, std::memory_order_release);
    Wake();
}

void ReplyReceiver::Stop() {
    if (threads_.empty())
        return;
    RequestStop();
    // The threads' end is the finished flag's last word: no need to poll it.
    for (std::thread& thread : threads_) thread.join();
    threads_.clear();
    readers_.clear();
    retired_.clear();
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

void ReplyReceiver::ReaderThread(Reader& reader) {
    std::vector<SocketHandle> wait_set;
    // The wake event, then at most two sockets per entry.
    std::array<bool, 1 + 2 * kMaxWaitSockets> ready_flags{};
    while (!stop_requested_.load(std::memory_order_acquire)) {
        reader.cycles.fetch_add(1);
        if (reader.closes_failed)
            CloseRetired();
        const std::vector<WatchedSocket> watched = WatchedSockets();
        wait_set.assign(1, wake_.Handle());
        for (const WatchedSocket& socket : watched) wait_set.push_back(socket.handle);

        const bool spin = std::any_of(watched.begin(), watched.end(),
                                      [](const WatchedSocket& s) { return s.small_buffer; });
        const bool in_burst = spin && Clock::now() < reader.busy_until;
        const std::span ready_span(ready_flags.data(), wait_set.size());
        const WaitResult waited = WaitAnyReadable(
            wait_set, ready_span, in_burst ? std::chrono::milliseconds(0) : kWaitTimeout);
        std::vector<WatchedSocket> ready;
        for (size_t i = 0; i < watched.size(); ++i)
            if (ready_span[i + 1])
                ready.push_back(watched[i]);
        if (ready_span[0]) {
            // A stop stays signalled, so that every reader sees it.
            if (stop_requested_.load(std::memory_order_acquire))
                break;
            wake_.Drain();
            reader.busy_until = Clock::now() + kBurstWindow;
        }
        if (!ready.empty()) {
            const bool caught_up = ReadReadySockets(reader, ready);
            reader.busy_until = Clock::now() + kBurstWindow;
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
    if (running_.fetch_sub(1) == 1)
        finished_.store(true, std::memory_order_release);
}

bool ReplyReceiver::ReadReadySockets(Reader& reader, const std::vector<WatchedSocket>& ready) {
    std::vector<SocketHandle> closed;
    bool caught_up = true;
    for (const WatchedSocket& socket : ready) {
        if (stop_requested_.load(std::memory_order_acquire))
            break;
        // A failure closes the entry's other socket too; its handle may be reused meanwhile.
        if (std::find(closed.begin(), closed.end(), socket.handle) != closed.end())
            continue;
        const SliceEnd end = ReadSlice(reader, socket);
        caught_up = caught_up && end != SliceEnd::kCut;
        if (end == SliceEnd::kFailed && reader.closes_failed) {
            const std::vector<SocketHandle> now_closed = MarkFailed(socket.handle);
            closed.insert(closed.end(), now_closed.begin(), now_closed.end());
        }
    }
    // Once per cycle rather than per batch: a consumer woken for every few replies would spend
    // more on waking than on listing them.
    if (notify_)
        for (const DeviceReply* reply : reader.announced) notify_(reply);
    reader.announced.clear();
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
ReplyReceiver::SliceEnd ReplyReceiver::ReadSlice(Reader& reader, const WatchedSocket& socket) {
    const auto slice_end = Clock::now() + kReadSlice;
    std::array<DatagramSlot, kBatch> slots;
    for (;;) {
        FillBlocks(reader);
        auto& blocks = reader.blocks;
        for (size_t i = 0; i < kBatch; ++i) slots[i] = {blocks[i]->bytes.data(), kReplySize};
        const IoResult result = ReceiveBatch(socket.handle, slots);
        if (result.status != IoStatus::kDone)
            return result.status == IoStatus::kFailed ? SliceEnd::kFailed : SliceEnd::kEmpty;
        for (size_t i = 0; i < result.bytes; ++i) {
            // An oversized datagram is cut by the socket layer: drop it, keep the socket.
            if (slots[i].truncated || !Accept(blocks[i]->bytes, slots[i].size))
                continue;
            blocks[i]->interface_address = socket.interface_address;
            reader.accepted.push_back(std::move(blocks[i]));
        }
        HandOver(reader);
        if (result.bytes < kBatch)
            return SliceEnd::kEmpty;
        if (Clock::now() >= slice_end || stop_requested_.load(std::memory_order_acquire))
            return SliceEnd::kCut;
    }
}

void ReplyReceiver::FillBlocks(Reader& reader) {
    auto& spares = reader.spares;
    const auto empty = static_cast<size_t>(std::count_if(reader.blocks.begin(), reader.blocks.end(),
                                                         [](const auto& block) { return !block; }));
    if (spares.size() < empty)
        queue_.TakeSpares(spares, 4 * kBatch);  // one lock for a few batches
    for (auto& block : reader.blocks) {
        if (block)
            continue;
        if (spares.empty()) {
            block = std::make_unique<DeviceReply>();
            continue;
        }
        block = std::move(spares.back());
        spares.pop_back();
    }
}

void ReplyReceiver::HandOver(Reader& reader) {
    auto& announced = reader.announced;
    const size_t before = announced.size();
    for (const auto& reply : reader.accepted) announced.push_back(reply.get());
    // One lock per batch keeps the reader ahead of a burst of replies.
    announced.resize(before + queue_.Push(reader.accepted));
}

std::vector<SocketHandle> ReplyReceiver::MarkFailed(SocketHandle failed) {
    std::vector<SocketHandle> closed;
    std::vector<Socket> retiring;
    sockets_.ForEachLive([&](InterfaceSocketEntry& entry) {
        if (entry.socket.Get() != failed && entry.broadcast_receiver.Get() != failed)
            return;
        for (Socket* socket : {&entry.socket, &entry.broadcast_receiver}) {
            closed.push_back(socket->Get());
            if (socket->Valid())
                retiring.push_back(std::move(*socket));
        }
    });
    // Counted once the sockets are out of the set: a reader past these counts took them anew.
    std::vector<uint64_t> cycles_now;
    for (const auto& reader : readers_) cycles_now.push_back(reader->cycles.load());
    for (Socket& socket : retiring) retired_.push_back({std::move(socket), cycles_now});
    return closed;
}

void ReplyReceiver::CloseRetired() {
    std::erase_if(retired_, [this](const Retired& retired) {
        for (size_t i = 0; i < readers_.size(); ++i)
            if (readers_[i]->cycles.load() <= retired.cycles_then[i])
                return false;
        return true;
    });
}

}  // namespace vorlisk
