// SPDX-License-Identifier: MIT
#include "core/platform/wake_event.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

#include "core/platform/posix/sockaddr.h"

namespace vorlisk {

// Wraps an eventfd counter as a waitable handle: Signal adds one, which makes it readable, and
// Drain reads it back to zero, so several signals before a drain make one wake.
WakeEvent::WakeEvent() : waitable_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

void WakeEvent::Signal() {
    const uint64_t one = 1;
    [[maybe_unused]] auto written = ::write(posix::Fd(waitable_.Get()), &one, sizeof one);
}

void WakeEvent::Drain() {
    uint64_t count;
    [[maybe_unused]] auto got = ::read(posix::Fd(waitable_.Get()), &count, sizeof count);
}

}  // namespace vorlisk
