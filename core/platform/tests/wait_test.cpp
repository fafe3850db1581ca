// SPDX-License-Identifier: MIT
#include "core/platform/wait.h"

#include <sys/socket.h>

#include <gtest/gtest.h>

#include "core/platform/socket.h"

namespace vorlisk {
namespace {

TEST(Wait, ReportsReadinessTimeOutAndBadDescriptors) {
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    Socket a(pair[0]), b(pair[1]);
    EXPECT_EQ(WaitReadable(a.Get(), std::chrono::milliseconds(0)), WaitResult::kTimedOut);
    EXPECT_EQ(WaitWritable(a.Get(), std::chrono::milliseconds(0)), WaitResult::kReady);
    ASSERT_EQ(::write(b.Get(), "x", 1), 1);
    EXPECT_EQ(WaitReadable(a.Get(), std::chrono::milliseconds(1000)), WaitResult::kReady);

    const int closed = b.Release();
    ::close(closed);
    EXPECT_EQ(WaitReadable(closed, std::chrono::milliseconds(0)), WaitResult::kFailed);
}

// A wait of a few milliseconds is a wait, not a look: the part of a millisecond already gone
// when the system is asked must not round it down to 0.
TEST(Wait, ShortTimeOutsWaitAtLeastTheirLength) {
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    Socket a(pair[0]), b(pair[1]);
    for (const auto timeout : {std::chrono::milliseconds(1), std::chrono::milliseconds(2)}) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(WaitReadable(a.Get(), timeout), WaitResult::kTimedOut);
        EXPECT_GE(std::chrono::steady_clock::now() - start, timeout);
    }
}

TEST(WaitAnyReadable, TellsWhichDescriptorsAreReady) {
    int first[2], second[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, first), 0);
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, second), 0);
    Socket a(first[0]), a_peer(first[1]), b(second[0]), b_peer(second[1]);
    const SocketHandle fds[] = {a.Get(), b.Get()};
    bool ready[2] = {true, true};
    EXPECT_EQ(WaitAnyReadable(fds, ready, std::chrono::milliseconds(0)), WaitResult::kTimedOut);
    EXPECT_FALSE(ready[0] || ready[1]);

    ASSERT_EQ(::write(b_peer.Get(), "x", 1), 1);
    EXPECT_EQ(WaitAnyReadable(fds, ready, std::chrono::milliseconds(1000)), WaitResult::kReady);
    EXPECT_FALSE(ready[0]);
    EXPECT_TRUE(ready[1]);

    a_peer.Reset();  // a hang-up counts: the reader finds out what happened
    EXPECT_EQ(WaitAnyReadable(fds, ready, std::chrono::milliseconds(1000)), WaitResult::kReady);
    EXPECT_TRUE(ready[0]);
}

}  // namespace
}  // namespace vorlisk
