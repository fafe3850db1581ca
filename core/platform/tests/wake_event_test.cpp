// SPDX-License-Identifier: MIT
#include "core/platform/wake_event.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <thread>

#include "core/platform/tests/loopback_socket.h"
#include "core/platform/wait.h"

namespace vorlisk {
namespace {

// Checks that a WakeEvent can stand beside sockets in a readiness wait: Signal makes its handle
// readable, and it stays so until Drain. The last test uses a signalled event to show that an
// invalid handle in the list neither fails the wait nor counts as ready.
constexpr std::chrono::milliseconds kNoWait{0};

TEST(WakeEvent, ReadableFromSignalUntilDrained) {
    WakeEvent wake;
    ASSERT_TRUE(wake.Valid());
    EXPECT_EQ(WaitReadable(wake.Handle(), kNoWait), WaitResult::kTimedOut);
    wake.Signal();
    // A second signal before the drain must not need a second drain.
    wake.Signal();
    EXPECT_EQ(WaitReadable(wake.Handle(), kNoWait), WaitResult::kReady);
    wake.Drain();
    EXPECT_EQ(WaitReadable(wake.Handle(), kNoWait), WaitResult::kTimedOut);
    wake.Drain();  // nothing to take: returns at once
}

TEST(WakeEvent, EndsAWaitOnSocketsFromAnotherThread) {
    WakeEvent wake;
    auto quiet = testing::BindLoopbackUdp();
    const std::array<SocketHandle, 2> handles{quiet.socket.Get(), wake.Handle()};
    std::array<bool, 2> ready{};
    // The signal may come before or after the wait begins; either order must end it, since the
    // event stays readable.
    std::thread signaller([&] { wake.Signal(); });
    EXPECT_EQ(WaitAnyReadable(handles, ready, kWaitForever), WaitResult::kReady);
    signaller.join();
    EXPECT_FALSE(ready[0]);
    EXPECT_TRUE(ready[1]);
}

TEST(WaitAnyReadable, NoSocketEntriesAreNeverReady) {
    WakeEvent wake;
    wake.Signal();
    const std::array<SocketHandle, 2> handles{kNoSocket, wake.Handle()};
    // Both flags start out wrong, so the wait must write each one.
    std::array<bool, 2> ready{true, false};
    EXPECT_EQ(WaitAnyReadable(handles, ready, kNoWait), WaitResult::kReady);
    EXPECT_FALSE(ready[0]);
    EXPECT_TRUE(ready[1]);
}

}  // namespace
}  // namespace vorlisk
