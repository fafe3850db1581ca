#include "core/platform/wait.h"

#include <sys/socket.h>

#include <gtest/gtest.h>

#include "core/platform/unique_fd.h"

namespace vorlisk {
namespace {

TEST(Wait, ReportsReadinessTimeOutAndBadDescriptors) {
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    UniqueFd a(pair[0]), b(pair[1]);
    EXPECT_EQ(WaitReadable(a.Get(), std::chrono::milliseconds(0)), WaitResult::kTimedOut);
    EXPECT_EQ(WaitWritable(a.Get(), std::chrono::milliseconds(0)), WaitResult::kReady);
    ASSERT_EQ(::write(b.Get(), "x", 1), 1);
    EXPECT_EQ(WaitReadable(a.Get(), std::chrono::milliseconds(1000)), WaitResult::kReady);

    const int closed = b.Release();
    ::close(closed);
    EXPECT_EQ(WaitReadable(closed, std::chrono::milliseconds(0)), WaitResult::kFailed);
}

}  // namespace
}  // namespace vorlisk
