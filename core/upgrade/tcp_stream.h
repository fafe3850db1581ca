// SPDX-License-Identifier: MIT
#pragma once
// One TCP client connection with bounded waits, for the firmware upload. Every wait can also be
// ended early by a cancel request from another thread.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

#include "core/platform/socket.h"
#include "core/platform/socket_io.h"

namespace vorlisk {

class CTcpStream {
  public:
    // True once the operator asked to stop; asked from the stream's thread during every wait.
    using CancelCheck = std::function<bool()>;

    explicit CTcpStream(CancelCheck cancelled = {}) : cancelled_(std::move(cancelled)) {}

    // Opens a TCP socket of `family` with the given time-outs in milliseconds.
    bool Create(AddressFamily family, int32_t connect_timeout_ms, int32_t send_timeout_ms,
                int32_t receive_timeout_ms);
    // True only when the connection is established within the connect time-out; a refused
    // connection fails at once.
    bool Connect(const SocketAddress& address);
    // True only when all `length` bytes were accepted. The send time-out counts only time in
    // which nothing moved: neither did the system take bytes nor the peer acknowledge any, so
    // a slow link that keeps taking bytes never times out. With `more_follows` the bytes may
    // wait for the next send to share a segment with it.
    bool Send(const void* data, int length, bool more_follows = false);
    // Sends the chunks in order as one stream, handing them to the system together, with the
    // time-out of Send. Consumes `chunks`.
    bool SendChunks(SendBuffer* chunks, size_t count);
    // Waits until the peer has acknowledged every byte sent, or has sent something (or closed),
    // with the time-out of Send; false on that time-out, an error or a cancel.
    bool WaitUntilTaken();
    // Hears each new count of the bytes the peer has taken since Create, during sends and
    // waits; `as_sent` when the platform cannot tell, and the count is what the system took.
    using ProgressNote = std::function<void(uint64_t taken, bool as_sent)>;
    void OnProgress(ProgressNote note) { on_progress_ = std::move(note); }
    // One read of at most `capacity` bytes: `count` is the byte count, 0 when the peer has
    // closed, -1 on an error, the time-out or a cancel. True when `count` >= 0.
    bool Receive(void* buffer, int capacity, int& count);
    bool Close();
    // Closes with a reset: bytes not yet taken by the peer are dropped, not delivered.
    bool Abort();
    bool SetNonBlocking(uint32_t on);

    bool Cancelled() const { return cancelled_ && cancelled_(); }

  private:
    using Clock = std::chrono::steady_clock;
    enum class Direction { kReadable, kWritable };
    enum class Waited { kReady, kTimedOut, kStopped };  // kStopped: an error or a cancel
    // Waits up to `timeout_ms` for the socket.
    Waited WaitFor(Direction direction, int32_t timeout_ms) const;
    bool SendVector(SendBuffer* chunks, size_t count, bool more_follows);
    // Waits a short step for `direction`, judging progress; false once nothing moved for the
    // send time-out, or on an error or a cancel.
    bool WaitWhileMoving(Direction direction, bool& ready);
    // The socket's pending error (a reset, a refusal), 0 when none; reading it clears it.
    int PendingError() const;
    // Brings what the peer has acknowledged up to date and tells OnProgress's listener of a new
    // count; nullopt when the platform cannot tell.
    std::optional<size_t> CountTaken();

    Socket socketHandle;
    int32_t connectTimeoutMs = 0;
    int32_t sendTimeoutMs = 0;
    int32_t receiveTimeoutMs = 0;
    uint32_t nonBlocking = 0;
    CancelCheck cancelled_;
    // Progress of the sends: bytes the system accepted, bytes the peer acknowledged, and when
    // either last grew.
    uint64_t handed_ = 0;
    uint64_t taken_ = 0;
    Clock::time_point last_moved_;
    ProgressNote on_progress_;
    uint64_t noted_ = 0;  // the count the listener last heard
};

}  // namespace vorlisk
