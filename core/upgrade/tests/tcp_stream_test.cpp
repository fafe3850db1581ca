// SPDX-License-Identifier: MIT
#include "core/upgrade/tcp_stream.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <future>
#include <vector>

#include "core/platform/connect.h"
#include "core/upgrade/tests/loopback_peer.h"

namespace vorlisk {
namespace {

using testing::LoopbackEndpoint;
using testing::LoopbackPeer;
using Clock = std::chrono::steady_clock;

// Runs CTcpStream against real loopback sockets and checks the return value and byte count of its
// calls. In most tests a LoopbackPeer thread accepts the connection and runs a handler that sends,
// holds or drops it, while the test drives the stream from its own thread. A stream is declared
// after its peer, so it is destroyed first, before the peer's destructor joins a thread that may
// still be inside the handler.
bool ConnectTo(CTcpStream& stream, int port, int32_t timeout_ms = 2000) {
    return stream.Create(AddressFamily::kIpv4, timeout_ms, timeout_ms, timeout_ms) &&
           stream.Connect(ToSocketAddress(LoopbackEndpoint(port)));
}

// Holds each connection open, reading nothing, until the client closes it.
void HoldUntilClosed(SocketHandle connection) {
    // POLLRDHUP wakes the wait on the client's close but not on arriving data; the 10 s limit
    // keeps the peer's join from blocking for good.
    pollfd entry{static_cast<int>(connection), POLLRDHUP, 0};
    ::poll(&entry, 1, 10000);
}

// Lets a handler go once the test opens it (bounded, so a failed test cannot hang).
class Gate {
  public:
    // May be called once per Gate: a promise throws on a second set_value.
    void Open() { opened_.set_value(); }
    void Wait() const { opened_future_.wait_for(std::chrono::seconds(10)); }

  private:
    std::promise<void> opened_;
    // Takes its future from opened_, so it must stay declared after it.
    std::shared_future<void> opened_future_ = opened_.get_future().share();
};

TEST(CTcpStream, CreateWithAnUnknownFamilyFailsAndLeavesNoSocket) {
    CTcpStream stream;
    EXPECT_FALSE(stream.Create(static_cast<AddressFamily>(12345), 100, 100, 100));
    EXPECT_TRUE(stream.SetNonBlocking(1));  // nothing to switch
    EXPECT_TRUE(stream.Close());
}

TEST(CTcpStream, CloseTwiceDoesNothingTheSecondTime) {
    CTcpStream stream;
    ASSERT_TRUE(stream.Create(AddressFamily::kIpv4, 100, 100, 100));
    EXPECT_TRUE(stream.Close());
    EXPECT_TRUE(stream.Close());
}

TEST(CTcpStream, RefusedConnectionFailsAtOnce) {
    testing::UnusedPort unused;
    CTcpStream stream;
    const auto start = Clock::now();
    EXPECT_FALSE(ConnectTo(stream, unused.Port(), 5000));
    // The bound lies below the 5 s time-out, so a connect that merely ran out of time fails here.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(4));
}

TEST(CTcpStream, ConnectGivesUpAfterTheConnectTimeout) {
    // A listener that never accepts and whose queue is full drops further connection requests.
    LoopbackPeer peer(nullptr, 0);
    // Keeps the filler sockets open until the test ends; closing them early could free room in the
    // queue.
    std::vector<Socket> fillers;
    for (int i = 0; i < 4; ++i) {
        Socket filler = OpenTcpSocket(AddressFamily::kIpv4, true);
        StartConnect(filler.Get(), ToSocketAddress(LoopbackEndpoint(peer.Port())));
        fillers.push_back(std::move(filler));
    }
    CTcpStream stream;
    EXPECT_FALSE(ConnectTo(stream, peer.Port(), 300));
}

TEST(CTcpStream, ReceiveReportsAClosedPeerAsCountZero) {
    LoopbackPeer peer([](SocketHandle) {});  // closes at once
    CTcpStream stream;
    ASSERT_TRUE(ConnectTo(stream, peer.Port()));
    char buffer[16];
    // Starts at a value Receive must overwrite, so the zero below cannot be left over.
    int count = 99;
    EXPECT_TRUE(stream.Receive(buffer, sizeof buffer, count));
    EXPECT_EQ(count, 0);
}

TEST(CTcpStream, ReceiveTimesOutWithCountMinusOne) {
    LoopbackPeer peer(HoldUntilClosed);
    CTcpStream stream;
    ASSERT_TRUE(ConnectTo(stream, peer.Port(), 200));
    char buffer[16];
    int count = 99;
    // A time-out is false with -1, whereas a closed peer is true with 0, so callers need both
    // values.
    EXPECT_FALSE(stream.Receive(buffer, sizeof buffer, count));
    EXPECT_EQ(count, -1);
}

TEST(CTcpStream, ReceiveReadsWhatThePeerSent) {
    LoopbackPeer peer([](SocketHandle connection) { Send(connection, "hello", 5); });
    CTcpStream stream;
    ASSERT_TRUE(ConnectTo(stream, peer.Port()));
    char buffer[16] = {};
    int count = 0;
    EXPECT_TRUE(stream.Receive(buffer, sizeof buffer, count));
    EXPECT_EQ(std::string(buffer, count), "hello");
}

TEST(CTcpStream, SendFailsWhenThePeerTakesFewerBytesThanAsked) {
    Gate gate;  // the peer never reads, so its end never sees the close
    LoopbackPeer peer([&](SocketHandle) { gate.Wait(); });
    CTcpStream stream;
    ASSERT_TRUE(ConnectTo(stream, peer.Port(), 200));
    // 64 MiB is meant to exceed what both socket buffers hold, so Send stalls until its 200 ms run
    // out.
    std::vector<char> data(64 << 20, 'x');
    EXPECT_FALSE(stream.Send(data.data(), static_cast<int>(data.size())));
    // Frees the handler; otherwise the peer's destructor would wait out the gate's 10 s.
    gate.Open();
}

TEST(CTcpStream, CancelEndsAWaitEarly) {
    std::atomic<bool> cancel{false};
    std::promise<void> connected;
    LoopbackPeer peer([&](SocketHandle connection) {
        // Holds the cancel back until the connect is over, so it lands in Receive and not in
        // ConnectTo.
        connected.get_future().wait();
        cancel.store(true);
        HoldUntilClosed(connection);
    });
    CTcpStream stream([&] { return cancel.load(); });
    ASSERT_TRUE(ConnectTo(stream, peer.Port(), 20000));
    connected.set_value();
    char buffer[16];
    int count = 0;
    const auto start = Clock::now();
    EXPECT_FALSE(stream.Receive(buffer, sizeof buffer, count));  // the peer never sends
    EXPECT_EQ(count, -1);
    EXPECT_TRUE(stream.Cancelled());
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));
}

}  // namespace
}  // namespace vorlisk
