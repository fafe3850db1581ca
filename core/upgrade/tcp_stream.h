#pragma once
// One TCP client connection with bounded waits, for the firmware upload. Every wait can also be
// ended early by a cancel request from another thread.
#include <sys/socket.h>
#include <sys/uio.h>

#include <cstdint>
#include <functional>

#include "core/platform/unique_fd.h"

namespace vorlisk {

class CTcpStream {
  public:
    // True once the operator asked to stop; asked from the stream's thread during every wait.
    using CancelCheck = std::function<bool()>;

    explicit CTcpStream(CancelCheck cancelled = {}) : cancelled_(std::move(cancelled)) {}

    // Opens a TCP socket of `family` with the given time-outs in milliseconds.
    bool Create(int family, int32_t connect_timeout_ms, int32_t send_timeout_ms,
                int32_t receive_timeout_ms);
    // True only when the connection is established within the connect time-out; a refused
    // connection fails at once.
    bool Connect(const sockaddr* address, socklen_t length);
    // True only when all `length` bytes were accepted within the send time-out. With
    // `more_follows` the bytes may wait for the next send to share a segment with it.
    bool Send(const void* data, int length, bool more_follows = false);
    // Sends the chunks in order as one stream, handing them to the system together; true only
    // when each chunk was accepted within the send time-out. Consumes `chunks`.
    bool SendChunks(iovec* chunks, size_t count);
    // One read of at most `capacity` bytes: `count` is the byte count, 0 when the peer has
    // closed, -1 on an error, the time-out or a cancel. True when `count` >= 0.
    bool Receive(void* buffer, int capacity, int& count);
    bool Close();
    // Closes with a reset: bytes not yet taken by the peer are dropped, not delivered.
    bool Abort();
    bool SetNonBlocking(uint32_t on);

    bool Cancelled() const { return cancelled_ && cancelled_(); }

  private:
    enum class Direction { kReadable, kWritable };
    // Waits up to `timeout_ms` for the socket; false on time-out, error or cancel.
    bool WaitFor(Direction direction, int32_t timeout_ms) const;
    bool SendVector(iovec* chunks, size_t count, int extra_flags);

    UniqueFd socketHandle;
    int32_t connectTimeoutMs = 0;
    int32_t sendTimeoutMs = 0;
    int32_t receiveTimeoutMs = 0;
    uint32_t nonBlocking = 0;
    CancelCheck cancelled_;
};

}  // namespace vorlisk
