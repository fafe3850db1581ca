#pragma once
// Bounded waits on descriptors: poll with a time-out, retried on EINTR.
#include <chrono>
#include <span>

namespace vorlisk {

enum class WaitResult { kReady, kTimedOut, kFailed };

WaitResult WaitReadable(int fd, std::chrono::milliseconds timeout);
WaitResult WaitWritable(int fd, std::chrono::milliseconds timeout);

// Waits until one of `fds` has data or a pending error; on kReady, `ready[i]` tells which.
// `ready` has the size of `fds`.
WaitResult WaitAnyReadable(std::span<const int> fds, std::span<bool> ready,
                           std::chrono::milliseconds timeout);

}  // namespace vorlisk
