// SPDX-License-Identifier: MIT
#include "core/discovery/reply_receiver.h"

#include <array>
#include <cstring>

#include "core/platform/socket_io.h"
#include "core/platform/wait.h"

namespace vorlisk {
namespace {

// Datagrams taken per batch receive, and at most per socket and cycle so that a flooded
// socket cannot delay a stop request for long.
constexpr unsigned kBatch = 64;
constexpr unsigned kMaxPerCycle = 4096;

}  // namespace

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
    while (!Finished()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    thread_.join();
    sockets_.SetChangeListener(nullptr);
}

void ReplyReceiver::Wake() {
    wake_.Signal();
}

void ReplyReceiver::ReplyReceiverThread() {
    std::vector<SocketHandle> wait_set;
    // The wake event, then at most two sockets per entry.
    std::array<bool, 1 + 2 * kMaxWaitSockets> ready_flags{};
    while (!stop_requested_.load(std::memory_order_acquire)) {
        wait_set.clear();
        wait_set.push_back(wake_.Handle());
        size_t entries = 0;
        sockets_.ForEachLive([&](InterfaceSocketEntry& entry) {
            if (entries++ >= kMaxWaitSockets)
                return;
            wait_set.push_back(entry.socket.Get());
            if (entry.broadcast_receiver.Valid())
                wait_set.push_back(entry.broadcast_receiver.Get());
        });

        using Clock = std::chrono::steady_clock;
        const bool in_burst = Clock::now() < busy_until_;
        const std::span ready_span(ready_flags.data(), wait_set.size());
        const WaitResult waited = WaitAnyReadable(
            wait_set, ready_span, in_burst ? std::chrono::milliseconds(0) : kWaitTimeout);
        std::vector<SocketHandle> ready;
        for (size_t i = 1; i < wait_set.size(); ++i)
            if (ready_span[i])
                ready.push_back(wait_set[i]);
        if (ready_span[0]) {
            wake_.Drain();
            busy_until_ = Clock::now() + kBurstWindow;
        }
        if (!ready.empty()) {
            ReadReadySockets(ready);
            busy_until_ = Clock::now() + kBurstWindow;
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

namespace {

// Reads what is waiting on one socket, a batch at a time; false when the socket failed.
template <typename TakeBatch>
bool Drain(SocketHandle socket, TakeBatch&& take_batch) {
    std::array<ReplyRecord, kBatch> buffers;
    std::array<DatagramSlot, kBatch> slots;
    for (unsigned taken = 0; taken < kMaxPerCycle;) {
        for (unsigned i = 0; i < kBatch; ++i) slots[i] = {buffers[i].data(), kReplySize};
        const IoResult result = ReceiveBatch(socket, slots);
        if (result.status != IoStatus::kDone)
            return result.status != IoStatus::kFailed;
        const auto n = static_cast<unsigned>(result.bytes);
        take_batch(buffers, slots, n);
        taken += n;
        if (n < kBatch)
            break;
    }
    return true;
}

bool Contains(const std::vector<SocketHandle>& sockets, SocketHandle socket) {
    return std::find(sockets.begin(), sockets.end(), socket) != sockets.end();
}

}  // namespace

std::unique_ptr<DeviceReply> ReplyReceiver::Accept(ReplyRecord& buffer, size_t received,
                                                   uint32_t interface_address) {
    if (received == 0)
        return nullptr;
    std::memset(buffer.data() + received, 0, kReplySize - received);
    buffer[reply_field::kModel] = 0;
    if (!IsAcceptedReply(buffer.data(), received))
        return nullptr;
    auto reply = std::make_unique<DeviceReply>();
    reply->bytes = buffer;
    reply->interface_address = interface_address;
    return reply;
}

void ReplyReceiver::ReadReadySockets(const std::vector<SocketHandle>& ready) {
    std::vector<std::unique_ptr<DeviceReply>> accepted;
    std::vector<const DeviceReply*> announced;
    sockets_.ForEachLive([&](InterfaceSocketEntry& entry) {
        auto take_batch = [&](auto& buffers, auto& slots, unsigned count) {
            for (unsigned i = 0; i < count; ++i) {
                // An oversized datagram is cut by the socket layer: drop it, keep the socket.
                if (slots[i].truncated)
                    continue;
                if (auto reply = Accept(buffers[i], slots[i].size, entry.local_address)) {
                    announced.push_back(reply.get());
                    accepted.push_back(std::move(reply));
                }
            }
            // One lock per batch keeps the reader ahead of a burst of replies.
            announced.resize(queue_.Push(accepted));
            if (notify_)
                for (const DeviceReply* reply : announced) notify_(reply);
            announced.clear();
        };
        bool ok = true;
        if (Contains(ready, entry.socket.Get()))
            ok = Drain(entry.socket.Get(), take_batch);
        if (ok && entry.broadcast_receiver.Valid() &&
            Contains(ready, entry.broadcast_receiver.Get()))
            ok = Drain(entry.broadcast_receiver.Get(), take_batch);
        if (!ok) {
            entry.socket.Reset();
            entry.broadcast_receiver.Reset();
        }
    });
}

}  // namespace vorlisk
