// SPDX-License-Identifier: MIT
#include "core/platform/send_queue.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/platform/connect.h"
#include "core/platform/socket_io.h"
#include "core/platform/socket_options.h"
#include "core/platform/tests/loopback_socket.h"

namespace vorlisk {
namespace {

// A connected loopback pair whose receiving end never reads.
struct ConnectedPair {
    // The receive buffer is shrunk before Listen so that the accepted socket starts out with the
    // small size. The backlog lets the system finish the connection before Accept is called, so
    // one thread can play both ends. The listener closes when the constructor returns; the
    // accepted connection lives on.
    ConnectedPair() {
        testing::LoopbackSocket listener = testing::BindLoopback();
        SetReceiveBufferRaw(listener.socket.Get(), 8 * 1024);
        Listen(listener.socket.Get(), 1);
        sender = OpenTcpSocket();
        StartConnect(sender.Get(), ToSocketAddress(listener.Endpoint()));
        receiver = Accept(listener.socket.Get());
    }
    Socket sender;
    Socket receiver;
};

TEST(UnacknowledgedBytes, NothingSentIsNothingOwed) {
    ConnectedPair pair;
    // The constructor cannot use ASSERT macros, which return from the function, so each test
    // checks the pair itself.
    ASSERT_TRUE(pair.receiver.Valid());
    EXPECT_EQ(UnacknowledgedBytes(pair.sender.Get()), size_t{0});
}

TEST(UnacknowledgedBytes, CountsWhatAPeerThatDoesNotReadCannotTake) {
    ConnectedPair pair;
    ASSERT_TRUE(pair.receiver.Valid());
    const std::vector<char> block(64 * 1024, 'x');
    size_t handed = 0;
    // Fill everything the system holds for the peer: its window and our send queue.
    for (;;) {
        // Without dont_wait this call would block for good once the buffers are full, because the
        // peer never reads.
        const IoResult sent =
            Send(pair.sender.Get(), block.data(), block.size(), {.dont_wait = true});
        if (sent.status != IoStatus::kDone || sent.bytes == 0)
            break;
        handed += sent.bytes;
    }
    auto owed = UnacknowledgedBytes(pair.sender.Get());
    ASSERT_TRUE(owed.has_value());
    // Only a range can be checked: the peer's system acknowledges what fits its buffer, and that
    // amount varies.
    EXPECT_GT(*owed, 0u);
    EXPECT_LE(*owed, handed);
}

TEST(UnacknowledgedBytes, NoSocketCannotTell) {
    EXPECT_EQ(UnacknowledgedBytes(kNoSocket), std::nullopt);
}

}  // namespace
}  // namespace vorlisk
