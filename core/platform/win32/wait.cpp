// SPDX-License-Identifier: MIT
// Room for every socket one wait names (Winsock's default set holds 64).
#define FD_SETSIZE 1024

#include "core/platform/wait.h"

#include <vector>

#include "core/platform/win32/winsock.h"

namespace vorlisk {
namespace {

using win32::Native;

// Waits for sockets to become readable or writable by way of one select call. The single-socket
// waits wrap their handle in a span of one and drop the per-socket flag, while the wait on several
// hands the flags back to the caller. Flags are written only after select itself succeeds or times
// out.
enum class Direction { kReadable, kWritable };

// select, not WSAPoll: older WSAPoll never reports a connect that failed. A failed connect
// shows in the exception set and counts as writable, as POSIX poll reports it.
WaitResult Select(std::span<const SocketHandle> sockets, Direction direction, std::span<bool> ready,
                  std::chrono::milliseconds timeout) {
    fd_set wanted;
    fd_set failed;
    FD_ZERO(&wanted);
    FD_ZERO(&failed);
    for (SocketHandle socket : sockets) {
        // An empty slot is skipped but keeps its index, so ready still lines up with sockets.
        if (socket == kNoSocket)
            continue;
        FD_SET(Native(socket), &wanted);
        FD_SET(Native(socket), &failed);
    }
    // Winsock's select refuses a call with no sockets in its sets, so the time-out is slept
    // through instead. The ready flags are not written on this path.
    if (wanted.fd_count == 0) {
        ::Sleep(timeout == kWaitForever ? INFINITE : static_cast<DWORD>(timeout.count()));
        return WaitResult::kTimedOut;
    }
    timeval limit{};
    // The time-out is split into seconds and microseconds: 1500 ms gives 1 s and 500,000 us.
    limit.tv_sec = static_cast<long>(timeout.count() / 1000);
    limit.tv_usec = static_cast<long>(timeout.count() % 1000) * 1000;
    const int n =
        direction == Direction::kReadable
            ? ::select(0, &wanted, nullptr, &failed, timeout == kWaitForever ? nullptr : &limit)
            : ::select(0, nullptr, &wanted, &failed, timeout == kWaitForever ? nullptr : &limit);
    if (n == SOCKET_ERROR)
        return WaitResult::kFailed;
    // select has cut both sets down to the sockets that showed something, so after a time-out
    // these flags become false. Entries past the shorter span are left alone.
    for (size_t i = 0; i < sockets.size() && i < ready.size(); ++i)
        ready[i] = sockets[i] != kNoSocket &&
                   (FD_ISSET(Native(sockets[i]), &wanted) || FD_ISSET(Native(sockets[i]), &failed));
    return n == 0 ? WaitResult::kTimedOut : WaitResult::kReady;
}

WaitResult WaitFor(SocketHandle socket, Direction direction, std::chrono::milliseconds timeout) {
    bool ready = false;
    return Select(std::span(&socket, 1), direction, std::span(&ready, 1), timeout);
}

}  // namespace

WaitResult WaitReadable(SocketHandle socket, std::chrono::milliseconds timeout) {
    return WaitFor(socket, Direction::kReadable, timeout);
}

WaitResult WaitWritable(SocketHandle socket, std::chrono::milliseconds timeout) {
    return WaitFor(socket, Direction::kWritable, timeout);
}

WaitResult WaitAnyReadable(std::span<const SocketHandle> sockets, std::span<bool> ready,
                           std::chrono::milliseconds timeout) {
    return Select(sockets, Direction::kReadable, ready, timeout);
}

}  // namespace vorlisk
