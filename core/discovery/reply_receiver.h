// SPDX-License-Identifier: MIT
#pragma once
// The worker threads that read every interface socket, keep accepted device replies and
// announce each one (and, while replies wait, a reminder per idle cycle) to the consumer: one
// thread, or a few where each datagram costs round trips that threads can overlap.
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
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
    // Called on a receiver thread: the reply just queued, or nullptr for a reminder. It must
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
    // Stops the threads if they still run.
    ~ReplyReceiver();

    void Start();
    void RequestStop();
    bool Finished() const { return finished_.load(std::memory_order_acquire); }
    // Requests the stop and waits for the threads to end.
    void Stop();

  private:
    struct WatchedSocket {
        SocketHandle handle = kNoSocket;
        uint32_t interface_address = 0;
        bool small_buffer = false;
    };

    // What one reading thread owns: the blocks its next batch is read into, and the replies it
    // hands over.
    struct Reader {
        bool closes_failed = false;       // only the first reader closes a failed socket
        std::atomic<uint64_t> cycles{0};  // counts up as each cycle begins
        std::chrono::steady_clock::time_point busy_until{};
        std::array<std::unique_ptr<DeviceReply>, kBatch> blocks;
        std::vector<std::unique_ptr<DeviceReply>> spares;  // taken from the queue a few at a time
        std::vector<std::unique_ptr<DeviceReply>> accepted;
        std::vector<const DeviceReply*> announced;
    };

    void ReaderThread(Reader& reader);
    // The live sockets, taken under the set's lock; they are read without it, so the sender is
    // never held up by a long read. Only the first reader closes them while it runs.
    std::vector<WatchedSocket> WatchedSockets();
    enum class SliceEnd { kEmpty, kCut, kFailed };
    // True when every socket was read until it would block.
    bool ReadReadySockets(Reader& reader, const std::vector<WatchedSocket>& ready);
    // kCut: the slice ended or a stop was asked for before the socket was empty.
    SliceEnd ReadSlice(Reader& reader, const WatchedSocket& socket);
    // Gives every empty element of the reader's blocks a block: a spare one, else a new one.
    void FillBlocks(Reader& reader);
    // Queues the reader's accepted replies; what was kept is announced at the end of the cycle.
    void HandOver(Reader& reader);
    // Marks the entry of a failed socket and retires its sockets; returns their handles.
    std::vector<SocketHandle> MarkFailed(SocketHandle failed);
    // Closes the retired sockets no reader can still be reading: every reader has begun a cycle
    // (and so taken the sockets anew) since they were retired. Closed at once, a handle could be
    // reused by another socket while a reader still reads it.
    void CloseRetired();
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
    std::atomic<size_t> running_{0};
    // As many as the system's datagram receive wants (ConcurrentDatagramReaders).
    std::vector<std::unique_ptr<Reader>> readers_;
    std::vector<std::thread> threads_;
    // Sockets of failed entries, with each reader's cycle count when they were retired; the
    // closing reader's own.
    struct Retired {
        Socket socket;
        std::vector<uint64_t> cycles_then;
    };
    std::vector<Retired> retired_;
};

}  // namespace vorlisk
