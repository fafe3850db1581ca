// SPDX-License-Identifier: MIT
#include "core/upgrade/tcp_stream.h"

#include <algorithm>
#include <chrono>
#include <span>

#include "core/platform/connect.h"
#include "core/platform/send_queue.h"
#include "core/platform/socket_options.h"
#include "core/platform/wait.h"

namespace vorlisk {
namespace {

// How often a wait looks at the cancel flag.
constexpr std::chrono::milliseconds kCancelPollStep(50);

}  // namespace

// Keeps the time-outs for the later waits, which read them from the members. A socket that refuses
// an option is closed again, so a failed call leaves none open.
bool CTcpStream::Create(AddressFamily family, int32_t connect_timeout_ms, int32_t send_timeout_ms,
                        int32_t receive_timeout_ms) {
    connectTimeoutMs = connect_timeout_ms;
    sendTimeoutMs = send_timeout_ms;
    receiveTimeoutMs = receive_timeout_ms;
    socketHandle = OpenTcpSocket(family);
    if (!socketHandle.Valid())
        return false;
    // The options back up the waits below for any blocking call.
    if (!SetSendTimeout(socketHandle.Get(), sendTimeoutMs) ||
        !SetReceiveTimeout(socketHandle.Get(), receiveTimeoutMs)) {
        Close();
        return false;
    }
    return true;
}

bool CTcpStream::SetNonBlocking(uint32_t on) {
    // Without a socket this reports success and records nothing.
    if (!socketHandle.Valid())
        return true;
    nonBlocking = on;
    return vorlisk::SetNonBlocking(socketHandle.Get(), on != 0);
}

// Fixes the deadline once and waits in steps of at most 50 ms, so a cancel is noticed between
// steps: 120 ms becomes about 50, 50 and 20. A time-out of zero or less ends as kTimedOut without
// asking the socket.
CTcpStream::Waited CTcpStream::WaitFor(Direction direction, int32_t timeout_ms) const {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        if (Cancelled())
            return Waited::kStopped;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return Waited::kTimedOut;
        auto step = std::min(left, kCancelPollStep);
        WaitResult result = direction == Direction::kReadable
                                ? WaitReadable(socketHandle.Get(), step)
                                : WaitWritable(socketHandle.Get(), step);
        // A cancel that arrived during the step wins over readiness.
        if (result == WaitResult::kReady)
            return Cancelled() ? Waited::kStopped : Waited::kReady;
        if (result == WaitResult::kFailed)
            return Waited::kStopped;
    }
}

std::optional<size_t> CTcpStream::CountTaken() {
    const auto unacknowledged = UnacknowledgedBytes(socketHandle.Get());
    // Without the platform's count, what the system accepted is all that can be judged.
    const uint64_t taken = handed_ - std::min<uint64_t>(unacknowledged.value_or(0), handed_);
    if (taken > taken_) {
        taken_ = taken;
        last_moved_ = Clock::now();
    }
    if (on_progress_ && taken_ != noted_)
        on_progress_(noted_ = taken_, !unacknowledged.has_value());
    return unacknowledged;
}

// Counts acknowledgements before judging the idle time, so progress made since the last step
// restarts the clock. A step that merely runs out returns true with `ready` false, and the caller
// goes round again.
bool CTcpStream::WaitWhileMoving(Direction direction, bool& ready) {
    ready = false;
    CountTaken();
    if (Clock::now() - last_moved_ >= std::chrono::milliseconds(sendTimeoutMs))
        return false;
    const Waited waited = WaitFor(direction, static_cast<int32_t>(kCancelPollStep.count()));
    ready = waited == Waited::kReady;
    return waited != Waited::kStopped;
}

int CTcpStream::PendingError() const {
    return ConnectError(socketHandle.Get());
}

bool CTcpStream::Connect(const SocketAddress& address) {
    // Non-blocking mode lets the connect return at once, so the wait below can apply the time-out
    // and the cancel check. Blocking mode comes back only on success.
    SetNonBlocking(1);
    if (StartConnect(socketHandle.Get(), address).status == ConnectStatus::kFailed)
        return false;
    if (WaitFor(Direction::kWritable, connectTimeoutMs) != Waited::kReady)
        return false;
    // Writable also means "failed": only a clear socket error is an established connection.
    if (PendingError() != 0)
        return false;
    SetNonBlocking(0);
    return true;
}

bool CTcpStream::Send(const void* data, int length, bool more_follows) {
    // Rejected before the cast, which would turn a negative length into a huge size.
    if (length < 0)
        return false;
    SendBuffer chunk{data, static_cast<size_t>(length)};
    return SendVector(&chunk, 1, more_follows);
}

bool CTcpStream::SendChunks(SendBuffer* chunks, size_t count) {
    return SendVector(chunks, count, false);
}

bool CTcpStream::SendVector(SendBuffer* chunks, size_t count, bool more_follows) {
    last_moved_ = Clock::now();  // new bytes to send: the time-out starts afresh
    std::span<SendBuffer> pending(chunks, count);
    while (!pending.empty()) {
        const IoResult sent = SendGathered(socketHandle.Get(), pending,
                                           {.dont_wait = true, .more_follows = more_follows});
        if (sent.status == IoStatus::kDone) {
            handed_ += sent.bytes;
            if (sent.bytes > 0) {
                last_moved_ = Clock::now();
                CountTaken();
            }
            // Step past what the system took; a chunk it took in part continues where it ended.
            size_t left = sent.bytes;
            while (!pending.empty() && left >= pending.front().size) {
                left -= pending.front().size;
                pending = pending.subspan(1);
            }
            if (!pending.empty()) {
                pending.front().data = static_cast<const char*>(pending.front().data) + left;
                pending.front().size -= left;
            }
            if (sent.bytes > 0 || pending.empty())
                continue;
        } else if (sent.status == IoStatus::kInterrupted) {
            continue;
        } else if (sent.status != IoStatus::kWouldBlock) {
            return false;
        }
        bool writable = false;
        if (!WaitWhileMoving(Direction::kWritable, writable))
            return false;
    }
    return true;
}

bool CTcpStream::WaitUntilTaken() {
    for (bool answered = false;;) {
        const auto unacknowledged = CountTaken();
        // Without the platform's count, the wait for the answer alone judges the rest. A reset
        // empties the queue too: that is no sign of bytes taken.
        if (!unacknowledged || *unacknowledged == 0 || answered)
            return !Cancelled() && PendingError() == 0;
        if (!WaitWhileMoving(Direction::kReadable, answered))
            return false;
    }
}

bool CTcpStream::Receive(void* buffer, int capacity, int& count) {
    // Set first, so that each failing return below leaves -1.
    count = -1;
    if (capacity < 0)
        return false;
    for (bool waited = false;; waited = true) {
        const IoResult received =
            vorlisk::Receive(socketHandle.Get(), buffer, static_cast<size_t>(capacity), true);
        if (received.status == IoStatus::kDone) {
            // Zero bytes also counts as success: it tells the caller that the peer has closed.
            count = static_cast<int>(received.bytes);
            return true;
        }
        if (received.status == IoStatus::kInterrupted)
            continue;
        if (received.status != IoStatus::kWouldBlock || waited)
            return false;
        if (WaitFor(Direction::kReadable, receiveTimeoutMs) != Waited::kReady)
            return false;
    }
}

bool CTcpStream::Abort() {
    // The option has to be set before the close, because it decides how the close ends the
    // connection.
    if (socketHandle.Valid())
        SetResetOnClose(socketHandle.Get());
    return Close();
}

bool CTcpStream::Close() {
    socketHandle.Reset();
    return true;
}

}  // namespace vorlisk
