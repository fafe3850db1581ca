#include "core/platform/send_queue.h"

#include <gtest/gtest.h>
#include <sys/socket.h>

#include <vector>

#include "core/platform/tests/loopback_socket.h"

namespace vorlisk {
namespace {

// A connected loopback pair whose receiving end never reads.
struct ConnectedPair {
    ConnectedPair() {
        testing::LoopbackSocket listener = testing::BindLoopback();
        const int small = 8 * 1024;
        ::setsockopt(listener.socket.Get(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        ::listen(listener.socket.Get(), 1);
        sender.Reset(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
        sockaddr_in address = testing::LoopbackAddress(listener.port);
        ::connect(sender.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address);
        receiver.Reset(::accept4(listener.socket.Get(), nullptr, nullptr, SOCK_CLOEXEC));
    }
    Socket sender;
    Socket receiver;
};

TEST(UnacknowledgedBytes, NothingSentIsNothingOwed) {
    ConnectedPair pair;
    ASSERT_TRUE(pair.receiver.Valid());
    EXPECT_EQ(UnacknowledgedBytes(pair.sender.Get()), size_t{0});
}

TEST(UnacknowledgedBytes, CountsWhatAPeerThatDoesNotReadCannotTake) {
    ConnectedPair pair;
    ASSERT_TRUE(pair.receiver.Valid());
    const std::vector<char> block(64 * 1024, 'x');
    size_t handed = 0;
    // Fill everything the system holds for the peer: its window and our send queue.
    for (ssize_t sent; (sent = ::send(pair.sender.Get(), block.data(), block.size(),
                                      MSG_DONTWAIT | MSG_NOSIGNAL)) > 0;)
        handed += static_cast<size_t>(sent);
    auto owed = UnacknowledgedBytes(pair.sender.Get());
    ASSERT_TRUE(owed.has_value());
    EXPECT_GT(*owed, 0u);
    EXPECT_LE(*owed, handed);
}

TEST(UnacknowledgedBytes, NoSocketCannotTell) {
    EXPECT_EQ(UnacknowledgedBytes(-1), std::nullopt);
}

}  // namespace
}  // namespace vorlisk
