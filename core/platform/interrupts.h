// SPDX-License-Identifier: MIT
#pragma once
// Ctrl-C and termination requests, recorded while a catcher lives instead of ending the process.
#include <atomic>

namespace vorlisk {

class WakeEvent;

// The signal number reported for Ctrl-C, for exit codes (128 + number).
inline constexpr int kInterruptSignal = 2;

class InterruptCatcher {
  public:
    // Stores the request's signal number in `caught` (only one catcher at a time) and signals
    // `wake`, when given, so a waiter on it sees the request at once.
    explicit InterruptCatcher(std::atomic<int>& caught, WakeEvent* wake = nullptr);
    // Puts back what handled the requests before.
    ~InterruptCatcher();
    InterruptCatcher(const InterruptCatcher&) = delete;
    InterruptCatcher& operator=(const InterruptCatcher&) = delete;
};

// Writes to a closed connection then fail with an error instead of ending the process.
void IgnoreBrokenPipes();

}  // namespace vorlisk
