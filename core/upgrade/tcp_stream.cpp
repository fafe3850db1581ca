#include "core/upgrade/tcp_stream.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/time.h>
#include <sys/uio.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "core/platform/send_queue.h"
#include "core/platform/wait.h"

namespace vorlisk {
namespace {

// How often a wait looks at the cancel flag.
constexpr std::chrono::milliseconds kCancelPollStep(50);

bool SetTimeoutOption(int fd, int option, int32_t timeout_ms) {
    timeval value{};
    value.tv_sec = timeout_ms / 1000;
    value.tv_usec = (timeout_ms % 1000) * 1000;
    return ::setsockopt(fd, SOL_SOCKET, option, &value, sizeof value) == 0;
}

bool WouldBlock(int error) {
    return error == EAGAIN || error == EWOULDBLOCK;
}

}  // namespace

bool CTcpStream::Create(int family, int32_t connect_timeout_ms, int32_t send_timeout_ms,
                        int32_t receive_timeout_ms) {
    connectTimeoutMs = connect_timeout_ms;
    sendTimeoutMs = send_timeout_ms;
    receiveTimeoutMs = receive_timeout_ms;
    socketHandle.Reset(::socket(family, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP));
    if (!socketHandle.Valid())
        return false;
    // The options back up the waits below for any blocking call.
    if (!SetTimeoutOption(socketHandle.Get(), SO_SNDTIMEO, sendTimeoutMs) ||
        !SetTimeoutOption(socketHandle.Get(), SO_RCVTIMEO, receiveTimeoutMs)) {
        Close();
        return false;
    }
    return true;
}

bool CTcpStream::SetNonBlocking(uint32_t on) {
    if (!socketHandle.Valid())
        return true;
    nonBlocking = on;
    int flags = ::fcntl(socketHandle.Get(), F_GETFL);
    if (flags < 0)
        return false;
    flags = on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
    return ::fcntl(socketHandle.Get(), F_SETFL, flags) == 0;
}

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
    return unacknowledged;
}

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
    int error = 0;
    socklen_t size = sizeof error;
    if (::getsockopt(socketHandle.Get(), SOL_SOCKET, SO_ERROR, &error, &size) != 0)
        return errno;
    return error;
}

bool CTcpStream::Connect(const sockaddr* address, socklen_t length) {
    SetNonBlocking(1);
    if (::connect(socketHandle.Get(), address, length) != 0 && errno != EINPROGRESS)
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
    if (length < 0)
        return false;
    iovec chunk{const_cast<void*>(data), static_cast<size_t>(length)};
    return SendVector(&chunk, 1, more_follows ? MSG_MORE : 0);
}

bool CTcpStream::SendChunks(iovec* chunks, size_t count) {
    return SendVector(chunks, count, 0);
}

bool CTcpStream::SendVector(iovec* chunks, size_t count, int extra_flags) {
    last_moved_ = Clock::now();  // new bytes to send: the time-out starts afresh
    msghdr message{};
    message.msg_iov = chunks;
    message.msg_iovlen = count;
    while (message.msg_iovlen > 0) {
        ssize_t sent =
            ::sendmsg(socketHandle.Get(), &message, MSG_NOSIGNAL | MSG_DONTWAIT | extra_flags);
        if (sent >= 0) {
            handed_ += static_cast<uint64_t>(sent);
            if (sent > 0)
                last_moved_ = Clock::now();
            // Step past what the system took; a chunk it took in part continues where it ended.
            auto left = static_cast<size_t>(sent);
            while (message.msg_iovlen > 0 && left >= message.msg_iov->iov_len) {
                left -= message.msg_iov->iov_len;
                ++message.msg_iov;
                --message.msg_iovlen;
            }
            if (message.msg_iovlen > 0) {
                message.msg_iov->iov_base = static_cast<char*>(message.msg_iov->iov_base) + left;
                message.msg_iov->iov_len -= left;
            }
            if (sent > 0 || message.msg_iovlen == 0)
                continue;
        } else if (errno == EINTR) {
            continue;
        } else if (!WouldBlock(errno)) {
            return false;
        }
        bool writable = false;
        if (!WaitWhileMoving(Direction::kWritable, writable))
            return false;
    }
    return true;
}

bool CTcpStream::WaitUntilTaken(const std::function<void(uint64_t taken)>& on_taken) {
    bool answered = false;
    for (uint64_t reported = taken_;;) {
        const auto unacknowledged = CountTaken();
        if (on_taken && taken_ != reported)
            on_taken(reported = taken_);
        // Without the platform's count, the wait for the answer alone judges the rest. A reset
        // empties the queue too: that is no sign of bytes taken.
        if (!unacknowledged || *unacknowledged == 0 || answered)
            return !Cancelled() && PendingError() == 0;
        if (!WaitWhileMoving(Direction::kReadable, answered))
            return false;
    }
}

bool CTcpStream::Receive(void* buffer, int capacity, int& count) {
    count = -1;
    if (capacity < 0)
        return false;
    for (bool waited = false;; waited = true) {
        ssize_t received =
            ::recv(socketHandle.Get(), buffer, static_cast<size_t>(capacity), MSG_DONTWAIT);
        if (received >= 0) {
            count = static_cast<int>(received);
            return true;
        }
        if (errno == EINTR)
            continue;
        if (!WouldBlock(errno) || waited)
            return false;
        if (WaitFor(Direction::kReadable, receiveTimeoutMs) != Waited::kReady)
            return false;
    }
}

bool CTcpStream::Abort() {
    if (socketHandle.Valid()) {
        linger reset{1, 0};
        ::setsockopt(socketHandle.Get(), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    }
    return Close();
}

bool CTcpStream::Close() {
    socketHandle.Reset();
    return true;
}

}  // namespace vorlisk
