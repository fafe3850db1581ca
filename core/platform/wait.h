#pragma once
// Bounded waits on one descriptor: poll with a time-out, retried on EINTR.
#include <chrono>

namespace vorlisk {

enum class WaitResult { kReady, kTimedOut, kFailed };

WaitResult WaitReadable(int fd, std::chrono::milliseconds timeout);
WaitResult WaitWritable(int fd, std::chrono::milliseconds timeout);

}  // namespace vorlisk
