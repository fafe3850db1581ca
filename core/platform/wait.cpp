/*
 * Turns waits on descriptors into poll calls measured against one steady-clock deadline. Each
 * public function builds pollfd entries and hands them to PollUntil, whose result it returns;
 * WaitAnyReadable then also reads back the events poll left in its entries.
 */
#include "core/platform/wait.h"

#include <poll.h>

#include <cerrno>
#include <vector>

namespace vorlisk {
namespace {

WaitResult PollUntil(std::span<pollfd> entries, std::chrono::milliseconds timeout) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() < 0)
            left = std::chrono::milliseconds(0);
        int n = ::poll(entries.data(), entries.size(), static_cast<int>(left.count()));
        if (n > 0) {
            // poll counts a descriptor that isn't open as an event, so one such entry fails the
            // whole wait even when others have data.
            for (const pollfd& entry : entries)
                if (entry.revents & POLLNVAL)
                    return WaitResult::kFailed;
            return WaitResult::kReady;
        }
        if (n == 0)
            return WaitResult::kTimedOut;
        // A signal ends poll early; the loop then waits only for what is left: 300 ms into a 1000
        // ms wait, about 700.
        if (errno != EINTR)
            return WaitResult::kFailed;
    }
}

WaitResult WaitFor(int fd, short events, std::chrono::milliseconds timeout) {
    pollfd entry{fd, events, 0};
    return PollUntil(std::span(&entry, 1), timeout);
}

}  // namespace

WaitResult WaitReadable(int fd, std::chrono::milliseconds timeout) {
    return WaitFor(fd, POLLIN, timeout);
}

WaitResult WaitWritable(int fd, std::chrono::milliseconds timeout) {
    return WaitFor(fd, POLLOUT, timeout);
}

WaitResult WaitAnyReadable(std::span<const int> fds, std::span<bool> ready,
                           std::chrono::milliseconds timeout) {
    std::vector<pollfd> entries;
    for (int fd : fds) entries.push_back({fd, POLLIN, 0});
    const WaitResult result = PollUntil(entries, timeout);
    // Any event counts, since poll reports errors and hang-ups unasked.
    for (size_t i = 0; i < entries.size() && i < ready.size(); ++i)
        ready[i] = result == WaitResult::kReady && entries[i].revents != 0;
    return result;
}

}  // namespace vorlisk
