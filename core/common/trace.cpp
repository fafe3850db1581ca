// SPDX-License-Identifier: MIT
#include "core/common/trace.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace vorlisk {

// Reads the environment once per process to decide whether tracing is on, then writes each text to
// stderr under a lock so that lines from several threads do not mix.
bool TraceEnabled() {
    static const bool enabled = [] {
        const char* value = std::getenv("VORLISK_TRACE");
        return value != nullptr && std::strcmp(value, "1") == 0;
    }();
    return enabled;
}

void Trace(std::string_view text) {
    if (!TraceEnabled())
        return;
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    std::fwrite(text.data(), 1, text.size(), stderr);
    // An empty text has no back() to look at and gives a bare newline.
    if (text.empty() || text.back() != '\n')
        std::fputc('\n', stderr);
}

}  // namespace vorlisk
