// SPDX-License-Identifier: MIT
#pragma once
// The worker thread that reads every interface socket, keeps accepted device replies and
// announces each one (and, while replies wait, a reminder per idle cycle) to the consumer.
#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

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
    // After a datagram or an announced search, keep looking without sleeping for this long when
    // a socket's receive buffer is below kSmallReceiveBuffer: on a busy machine a sleeping thread
    // can wake too late for a burst that fills such a buffer within a millisecond. A larger
    // buffer bridges that delay, and the thread sleeps between datagrams.
    static constexpr std::chrono::milliseconds kBurstWindow{20};
    static constexpr int kSmallReceiveBuffer = 1 << 20;
    // Where every socket's buffer is large, the thread rests this long after reading every ready
    // socket empty (woken early by a stop or a change of the socket set): replies pile up
    // meanwhile and are read in a few large batches instead of a wake-up for every few. A
    // thread that is behind does not rest.
    static constexpr std::chrono::milliseconds kRestAfterData{1};
    // How long one ready socket is read per cycle: a flooded socket can then neither hold off a
    // stop request nor starve the other sockets.
    static constexpr std::chrono::milliseconds kReadSlice{5};
    // Datagrams taken per batch receive.
    static constexpr size_t kBatch = 64;

    ReplyReceiver(InterfaceSocketSet& sockets, ReplyQueue& queue, Notify notify);
    ReplyReceiver(const ReplyReceiver&) = delete;
    ReplyReceiver& operator=(const ReplyReceiver&) = delete;
    // Stops the thread if it still runs.
    ~ReplyReceiver();

    void Start();
    void RequestStop();
    bool Finished() const { return finished_.load(std::memory_order_acquire); }
    // Requests the stop and waits for the thread to end.
    void Stop();

  private:
    struct WatchedSocket {
        SocketHandle handle = kNoSocket;
        uint32_t interface_address = 0;
        bool small_buffer = false;
    };

    void ReplyReceiverThread();
    // The live sockets, taken under the set's lock; they are read without it, so the sender is
    // never held up by a long read. Only this thread closes them while it runs.
    std::vector<WatchedSocket> WatchedSockets();
    enum class SliceEnd { kEmpty, kCut, kFailed };
    // True when every socket was read until it would block.
    bool ReadReadySockets(const std::vector<WatchedSocket>& ready);
    // kCut: the slice ended or a stop was asked for before the socket was empty.
    SliceEnd ReadSlice(const WatchedSocket& socket);
    // Gives every empty element of blocks_ a block: a spare one, else a new one.
    void FillBlocks();
    // Queues accepted_; what was kept is announced at the end of the cycle.
    void HandOver();
    // Marks the entry of a failed socket; returns the handles that were closed.
    std::vector<SocketHandle> MarkFailed(SocketHandle failed);
    // Whether a received block holds a device reply; clears its model text and what follows
    // the received bytes.
    static bool Accept(ReplyRecord& buffer, size_t received);
    void Wake();

    InterfaceSocketSet& sockets_;
    ReplyQueue& queue_;
    Notify notify_;
    WakeEvent wake_;  // the socket set changed or a stop was requested
    std::atomic<bool> stop_requested_{false};
    std::atomic<bool> finished_{false};
    std::chrono::steady_clock::time_point busy_until_{};
    // The receiver thread's own: blocks the next batch is read into, and replies to hand over.
    std::array<std::unique_ptr<DeviceReply>, kBatch> blocks_;
    std::vector<std::unique_ptr<DeviceReply>> spares_;  // taken from the queue a few at a time
    std::vector<std::unique_ptr<DeviceReply>> accepted_;
    std::vector<const DeviceReply*> announced_;
    std::thread thread_;
};

}  // namespace vorlisk
