// SPDX-License-Identifier: MIT
#include "core/platform/interrupts.h"

#include "core/platform/wake_event.h"

#include <signal.h>

namespace vorlisk {
namespace {

// Turns SIGINT and SIGTERM into a stored signal number and, if asked, a wake-up for as long as an
// InterruptCatcher lives. A handler can reach only globals, so the constructor publishes its
// pointers before it installs the handler, and the destructor restores the earlier actions before
// it clears them.
static_assert(SIGINT == kInterruptSignal);
// An atomic built on a lock could deadlock if the signal arrived while the interrupted thread held
// it.
static_assert(std::atomic<int>::is_always_lock_free);

std::atomic<std::atomic<int>*> g_caught{nullptr};
std::atomic<WakeEvent*> g_wake{nullptr};
struct sigaction g_previous_int {};
struct sigaction g_previous_term {};

void OnRequest(int signal_number) {
    if (std::atomic<int>* caught = g_caught.load())
        caught->store(signal_number);
    // An eventfd write: safe in a signal handler.
    if (WakeEvent* wake = g_wake.load())
        wake->Signal();
}

}  // namespace

InterruptCatcher::InterruptCatcher(std::atomic<int>& caught, WakeEvent* wake) {
    g_wake.store(wake);
    g_caught.store(&caught);
    // sa_flags stays 0, without SA_RESTART, so a blocking call such as poll returns EINTR when a
    // signal arrives.
    struct sigaction action {};
    action.sa_handler = OnRequest;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &g_previous_int);
    sigaction(SIGTERM, &action, &g_previous_term);
}

InterruptCatcher::~InterruptCatcher() {
    sigaction(SIGINT, &g_previous_int, nullptr);
    sigaction(SIGTERM, &g_previous_term, nullptr);
    g_caught.store(nullptr);
    g_wake.store(nullptr);
}

// With SIGPIPE ignored, a write to a closed connection fails with EPIPE instead of ending the
// process.
void IgnoreBrokenPipes() {
    signal(SIGPIPE, SIG_IGN);
}

}  // namespace vorlisk
