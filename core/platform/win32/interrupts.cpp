// SPDX-License-Identifier: MIT
#include "core/platform/interrupts.h"

#include "core/platform/wake_event.h"

#include <windows.h>

namespace vorlisk {
namespace {

// The signal number reported for a close or shut-down of the console, as SIGTERM on POSIX.
constexpr int kTerminateSignal = 15;

std::atomic<std::atomic<int>*> g_caught{nullptr};
std::atomic<WakeEvent*> g_wake{nullptr};

// Runs on a thread of its own: records the request and tells Windows it is handled.
BOOL WINAPI OnRequest(DWORD event) {
    std::atomic<int>* caught = g_caught.load();
    if (caught == nullptr)
        return FALSE;
    const bool interrupt = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
    caught->store(interrupt ? kInterruptSignal : kTerminateSignal);
    if (WakeEvent* wake = g_wake.load())
        wake->Signal();
    return TRUE;
}

}  // namespace

InterruptCatcher::InterruptCatcher(std::atomic<int>& caught, WakeEvent* wake) {
    g_wake.store(wake);
    g_caught.store(&caught);
    ::SetConsoleCtrlHandler(OnRequest, TRUE);
}

InterruptCatcher::~InterruptCatcher() {
    ::SetConsoleCtrlHandler(OnRequest, FALSE);
    g_caught.store(nullptr);
    g_wake.store(nullptr);
}

// Windows raises no signal for a write to a closed connection.
void IgnoreBrokenPipes() {}

}  // namespace vorlisk
