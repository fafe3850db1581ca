#include "core/platform/wait.h"

#include <poll.h>

#include <cerrno>

namespace vorlisk {
namespace {

WaitResult WaitFor(int fd, short events, std::chrono::milliseconds timeout) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() < 0)
            left = std::chrono::milliseconds(0);
        pollfd entry{fd, events, 0};
        int n = ::poll(&entry, 1, static_cast<int>(left.count()));
        if (n > 0)
            return (entry.revents & POLLNVAL) ? WaitResult::kFailed : WaitResult::kReady;
        if (n == 0)
            return WaitResult::kTimedOut;
        if (errno != EINTR)
            return WaitResult::kFailed;
    }
}

}  // namespace

WaitResult WaitReadable(int fd, std::chrono::milliseconds timeout) {
    return WaitFor(fd, POLLIN, timeout);
}

WaitResult WaitWritable(int fd, std::chrono::milliseconds timeout) {
    return WaitFor(fd, POLLOUT, timeout);
}

}  // namespace vorlisk
