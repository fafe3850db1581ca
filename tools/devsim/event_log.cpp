// SPDX-License-Identifier: MIT
#include "tools/devsim/event_log.h"

#include <cstdio>
#include <mutex>

namespace vorlisk::devsim {

// Writes each line with its newline under one lock, so lines logged by different threads do not
// mix.
void LogLine(const std::string& line) {
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}  // namespace vorlisk::devsim
