// SPDX-License-Identifier: MIT
#pragma once
// Bounded waits on sockets (and wake events): poll with a time-out, retried on interruption.
#include <chrono>
#include <span>

#include "core/platform/socket.h"

namespace vorlisk {

enum class WaitResult { kReady, kTimedOut, kFailed };

// A time-out that never runs out.
inline constexpr std::chrono::milliseconds kWaitForever{-1};

WaitResult WaitReadable(SocketHandle socket, std::chrono::milliseconds timeout);
WaitResult WaitWritable(SocketHandle socket, std::chrono::milliseconds timeout);

// Waits until one of `sockets` has data, a pending error or a hang-up; on kReady, `ready[i]`
// tells which. `ready` has the size of `sockets`; kNoSocket entries are never ready.
WaitResult WaitAnyReadable(std::span<const SocketHandle> sockets, std::span<bool> ready,
                           std::chrono::milliseconds timeout);

}  // namespace vorlisk
