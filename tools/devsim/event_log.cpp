// SPDX-License-Identifier: MIT
#include "tools/devsim/event_log.h"

#include <cstdio>
#include <mutex>

namespace vorlisk::devsim {

namespace {

// One mutex covers the write to stdout and the listener call, so lines from several threads stay
// whole and reach the listener in printed order.
std::mutex log_mutex;
std::function<void(const std::string&)> log_listener;

}  // namespace

void LogLine(const std::string& line) {
    std::lock_guard lock(log_mutex);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    // Runs under the lock, which is not recursive: a listener must not call LogLine or
    // ListenToLog.
    if (log_listener)
        log_listener(line);
}

void ListenToLog(std::function<void(const std::string& line)> listener) {
    std::lock_guard lock(log_mutex);
    log_listener = std::move(listener);
}

}  // namespace vorlisk::devsim
