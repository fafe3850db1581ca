// SPDX-License-Identifier: MIT
#include "core/platform/wait.h"

#include <poll.h>

#include <cerrno>
#include <vector>

#include "core/platform/posix/sockaddr.h"

namespace vorlisk {
namespace {

// Waits for sockets with poll, using one loop behind the public functions. The timeout becomes a
// steady-clock deadline, so a signal does not restart the wait: 100 ms interrupted after 40 goes
// on with 60. An invalid descriptor in any entry fails the whole wait, while an error or hang-up
// counts as ready, so that the caller's next operation on the socket can report it.
WaitResult PollUntil(std::span<pollfd> entries, std::chrono::milliseconds timeout) {
    using Clock = std::chrono::steady_clock;
    const bool forever = timeout == kWaitForever;
    const auto deadline = Clock::now() + (forever ? std::chrono::milliseconds(0) : timeout);
    for (;;) {
        // Rounded up: a wait of 1 ms would otherwise become a look that does not wait at all.
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        // poll takes a negative timeout as no limit, so a deadline already passed must become 0,
        // which looks once and returns.
        if (left.count() < 0)
            left = std::chrono::milliseconds(0);
        int n =
            ::poll(entries.data(), entries.size(), forever ? -1 : static_cast<int>(left.count()));
        if (n > 0) {
            for (const pollfd& entry : entries)
                if (entry.revents & POLLNVAL)
                    return WaitResult::kFailed;
            return WaitResult::kReady;
        }
        if (n == 0)
            return WaitResult::kTimedOut;
        if (errno != EINTR)
            return WaitResult::kFailed;
    }
}

WaitResult WaitFor(SocketHandle socket, short events, std::chrono::milliseconds timeout) {
    pollfd entry{posix::Fd(socket), events, 0};
    return PollUntil(std::span(&entry, 1), timeout);
}

}  // namespace

WaitResult WaitReadable(SocketHandle socket, std::chrono::milliseconds timeout) {
    return WaitFor(socket, POLLIN, timeout);
}

WaitResult WaitWritable(SocketHandle socket, std::chrono::milliseconds timeout) {
    return WaitFor(socket, POLLOUT, timeout);
}

// Fills ready for as many sockets as it has room for. On a timeout or failure these entries become
// false, so old values do not survive. Closed or failed connections are marked too, since any
// event counts.
WaitResult WaitAnyReadable(std::span<const SocketHandle> sockets, std::span<bool> ready,
                           std::chrono::milliseconds timeout) {
    std::vector<pollfd> entries;
    entries.reserve(sockets.size());
    for (SocketHandle socket : sockets) entries.push_back({posix::Fd(socket), POLLIN, 0});
    const WaitResult result = PollUntil(entries, timeout);
    for (size_t i = 0; i < entries.size() && i < ready.size(); ++i)
        ready[i] = result == WaitResult::kReady && entries[i].revents != 0;
    return result;
}

}  // namespace vorlisk
