#include "core/upgrade/tcp_stream.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/time.h>
#include <sys/uio.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <optional>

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

bool CTcpStream::WaitFor(Direction direction, int32_t timeout_ms) const {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        if (Cancelled())
            return false;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return false;
        auto step = std::min(left, kCancelPollStep);
        WaitResult result = direction == Direction::kReadable
                                ? WaitReadable(socketHandle.Get(), step)
                                : WaitWritable(socketHandle.Get(), step);
        if (result == WaitResult::kReady)
            return !Cancelled();
        if (result == WaitResult::kFailed)
            return false;
    }
}

bool CTcpStream::Connect(const sockaddr* address, socklen_t length) {
    SetNonBlocking(1);
    if (::connect(socketHandle.Get(), address, length) != 0 && errno != EINPROGRESS)
        return false;
    if (!WaitFor(Direction::kWritable, connectTimeoutMs))
        return false;
    // Writable also means "failed": only a clear socket error is an established connection.
    int error = 0;
    socklen_t size = sizeof error;
    if (::getsockopt(socketHandle.Get(), SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0)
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
    using Clock = std::chrono::steady_clock;
    // Each chunk has the send time-out of its own, counted from its first wait: most never wait.
    std::optional<Clock::time_point> deadline;
    msghdr message{};
    message.msg_iov = chunks;
    message.msg_iovlen = count;
    while (message.msg_iovlen > 0) {
        ssize_t sent =
            ::sendmsg(socketHandle.Get(), &message, MSG_NOSIGNAL | MSG_DONTWAIT | extra_flags);
        if (sent >= 0) {
            // Step past what the system took; a chunk it took in part continues where it ended.
            auto left = static_cast<size_t>(sent);
            while (message.msg_iovlen > 0 && left >= message.msg_iov->iov_len) {
                left -= message.msg_iov->iov_len;
                ++message.msg_iov;
                --message.msg_iovlen;
                deadline.reset();
            }
            if (message.msg_iovlen > 0) {
                message.msg_iov->iov_base = static_cast<char*>(message.msg_iov->iov_base) + left;
                message.msg_iov->iov_len -= left;
            }
            if (sent > 0)
                continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && !WouldBlock(errno))
            return false;
        if (!deadline)
            deadline = Clock::now() + std::chrono::milliseconds(sendTimeoutMs);
        auto remaining =
            std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now());
        if (!WaitFor(Direction::kWritable, static_cast<int32_t>(remaining.count())))
            return false;
    }
    return true;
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
        if (!WaitFor(Direction::kReadable, receiveTimeoutMs))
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
