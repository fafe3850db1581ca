// SPDX-License-Identifier: MIT
#pragma once
// The worker thread that reads every interface socket, keeps accepted device replies and
// announces each one (and, while replies wait, a reminder per idle cycle) to the consumer.
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "core/discovery/interface_socket_set.h"
#include "core/discovery/reply_queue.h"
#include "core/platform/socket.h"
#include "core/platform/wake_event.h"

namespace vorlisk {

class ReplyReceiver {
  public:
    // Called on the receiver thread: the reply just queued, or nullptr for a reminder. It must
    // only post to the consumer's thread, never take a reply itself.
    using Notify = std::function<void(const DeviceReply* announced)>;

    static constexpr std::chrono::milliseconds kWaitTimeout{100};
    static constexpr std::chrono::milliseconds kIdlePause{10};
    static constexpr size_t kMaxWaitSockets = 64;
    // After a datagram or an announced search, keep looking without sleeping for this long: a
    // sleeping thread wakes too late for a burst that fills a socket buffer within a millisecond.
    static constexpr std::chrono::milliseconds kBurstWindow{20};

    ReplyReceiver(InterfaceSocketSet& sockets, ReplyQueue& queue, Notify notify);
    ReplyReceiver(const ReplyReceiver&) = delete;
    ReplyReceiver& operator=(const ReplyReceiver&) = delete;
    // Stops the thread if it still runs.
    ~ReplyReceiver();

    void Start();
    void RequestStop();
    bool Finished() const { return finished_.load(std::memory_order_acquire); }
    // Requests the stop and waits in 10 ms steps for the finished flag, then joins.
    void Stop();

  private:
    void ReplyReceiverThread();
    void ReadReadySockets(const std::vector<SocketHandle>& ready);
    // The reply block for an accepted datagram, or null for junk.
    static std::unique_ptr<DeviceReply> Accept(ReplyRecord& buffer, size_t received,
                                               uint32_t interface_address);
    void Wake();

    InterfaceSocketSet& sockets_;
    ReplyQueue& queue_;
    Notify notify_;
    WakeEvent wake_;  // the socket set changed or a stop was requested
    std::atomic<bool> stop_requested_{false};
    std::atomic<bool> finished_{false};
    std::chrono::steady_clock::time_point busy_until_{};
    std::thread thread_;
};

}  // namespace vorlisk
