// SPDX-License-Identifier: MIT
#include "core/platform/interrupts.h"

#include "core/platform/wait.h"
#include "core/platform/wake_event.h"

#include <gtest/gtest.h>

#include <csignal>

namespace vorlisk {
namespace {

// Raises real signals in the test process and checks that a live InterruptCatcher records which
// one came, wakes a waiter through a WakeEvent, and gives the signals back to the earlier handler
// at the end of its scope. `g_outer` shows whether that earlier handler ran.
std::atomic<int> g_outer{0};

extern "C" void OuterHandler(int signal_number) {
    g_outer.store(signal_number);
}

TEST(InterruptCatcher, RecordsEachRequestThenPutsTheOldHandlerBack) {
    // Set before the catcher exists, so there is a handler to put back; under the default action
    // the last SIGTERM would end the test process.
    std::signal(SIGINT, OuterHandler);
    std::signal(SIGTERM, OuterHandler);
    {
        std::atomic<int> caught{0};
        InterruptCatcher catcher(caught);
        std::raise(SIGINT);
        EXPECT_EQ(caught.load(), kInterruptSignal);
        std::raise(SIGTERM);
        EXPECT_EQ(caught.load(), SIGTERM);
        EXPECT_EQ(g_outer.load(), 0);
    }
    std::raise(SIGTERM);
    EXPECT_EQ(g_outer.load(), SIGTERM);
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
}

TEST(InterruptCatcher, WakesAWaiterOnTheRequest) {
    std::atomic<int> caught{0};
    WakeEvent wake;
    ASSERT_TRUE(wake.Valid());
    {
        InterruptCatcher catcher(caught, &wake);
        // A zero wait only polls, which proves the event was not signalled before the raise.
        EXPECT_EQ(WaitReadable(wake.Handle(), std::chrono::milliseconds(0)), WaitResult::kTimedOut);
        std::raise(SIGINT);
        EXPECT_EQ(WaitReadable(wake.Handle(), std::chrono::milliseconds(0)), WaitResult::kReady);
    }
    std::signal(SIGINT, SIG_DFL);
}

}  // namespace
}  // namespace vorlisk
