// SPDX-License-Identifier: MIT
#include "core/platform/socket_io.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "core/platform/connect.h"
#include "core/platform/socket_options.h"
#include "core/platform/tests/loopback_socket.h"
#include "core/platform/wait.h"

namespace vorlisk {
namespace {

using testing::BindLoopbackUdp;
using testing::kLoopbackAddress;
using testing::ListenOnLoopback;

// An upper limit, not a delay: waits end as soon as the socket is ready, so only a failing test
// takes this long.
constexpr std::chrono::milliseconds kPatience{5000};

// A failed ASSERT leaves only this helper, not the calling test, which then goes on to its own
// wait.
void SendBytes(const testing::LoopbackSocket& from, const testing::LoopbackSocket& to,
               size_t size) {
    const std::string bytes(size, 'x');
    const IoResult sent =
        SendDatagram(from.socket.Get(), bytes.data(), bytes.size(), to.Endpoint());
    ASSERT_EQ(sent.status, IoStatus::kDone);
    ASSERT_EQ(sent.bytes, size);
}

TEST(ReceiveDatagram, TellsSenderDestinationAndArrivalInterface) {
    auto receiver = BindLoopbackUdp();
    auto sender = BindLoopbackUdp();
    // Switched on before anything is sent, so the datagram already finds the option set when it
    // arrives.
    ASSERT_TRUE(SetArrivalInfo(receiver.socket.Get(), true));
    SendBytes(sender, receiver, 5);
    // ReceiveDatagram does not wait for data itself, so the arrival has to be awaited first.
    ASSERT_EQ(WaitReadable(receiver.socket.Get(), kPatience), WaitResult::kReady);

    std::array<uint8_t, 16> buffer{};
    DatagramArrival arrival;
    const IoResult got =
        ReceiveDatagram(receiver.socket.Get(), buffer.data(), buffer.size(), arrival);
    ASSERT_EQ(got.status, IoStatus::kDone);
    EXPECT_EQ(arrival.size, 5u);
    EXPECT_FALSE(arrival.truncated);
    EXPECT_EQ(arrival.from.address, kLoopbackAddress);
    EXPECT_EQ(arrival.from.port, sender.port);
    EXPECT_EQ(arrival.destination, kLoopbackAddress);
    // Interface indexes start at 1; the loopback's exact number is left to the system.
    EXPECT_GT(arrival.interface_index, 0);
}

TEST(ReceiveDatagram, OnAnEmptySocketWouldBlock) {
    auto receiver = BindLoopbackUdp();
    std::array<uint8_t, 4> buffer{};
    DatagramArrival arrival;
    EXPECT_EQ(ReceiveDatagram(receiver.socket.Get(), buffer.data(), buffer.size(), arrival).status,
              IoStatus::kWouldBlock);
}

struct TruncationCase {
    size_t sent;
    bool truncated;
};

// GoogleTest finds this by argument-dependent lookup and shows "17 bytes" for a failing case
// instead of a raw byte dump.
void PrintTo(const TruncationCase& c, std::ostream* out) {
    *out << c.sent << " bytes";
}

class DatagramTruncation : public ::testing::TestWithParam<TruncationCase> {};

constexpr size_t kCapacity = 16;

TEST_P(DatagramTruncation, OneDatagramReceive) {
    auto receiver = BindLoopbackUdp();
    auto sender = BindLoopbackUdp();
    SendBytes(sender, receiver, GetParam().sent);
    ASSERT_EQ(WaitReadable(receiver.socket.Get(), kPatience), WaitResult::kReady);
    std::array<uint8_t, kCapacity> buffer{};
    DatagramArrival arrival;
    ASSERT_EQ(ReceiveDatagram(receiver.socket.Get(), buffer.data(), buffer.size(), arrival).status,
              IoStatus::kDone);
    EXPECT_EQ(arrival.truncated, GetParam().truncated);
}

TEST_P(DatagramTruncation, BatchReceive) {
    auto receiver = BindLoopbackUdp();
    auto sender = BindLoopbackUdp();
    SendBytes(sender, receiver, GetParam().sent);
    ASSERT_EQ(WaitReadable(receiver.socket.Get(), kPatience), WaitResult::kReady);
    std::array<uint8_t, kCapacity> buffer{};
    // The innermost braces make one slot, the others the array around it. With a single slot the
    // batch can return at most one datagram.
    std::array<DatagramSlot, 1> slots{{{buffer.data(), buffer.size()}}};
    const IoResult got = ReceiveBatch(receiver.socket.Get(), slots);
    ASSERT_EQ(got.status, IoStatus::kDone);
    // For a batch, bytes counts the datagrams received, not their bytes.
    ASSERT_EQ(got.bytes, 1u);
    EXPECT_EQ(slots[0].truncated, GetParam().truncated);
    // The size is checked only for a datagram that fits; what a slot reports after truncation is
    // left open.
    if (!GetParam().truncated) {
        EXPECT_EQ(slots[0].size, GetParam().sent);
    }
}

// The edge lies between 16 bytes, which fill the buffer exactly and lose nothing, and 17, which
// lose one.
INSTANTIATE_TEST_SUITE_P(Sizes, DatagramTruncation,
                         ::testing::Values(TruncationCase{1, false},
                                           TruncationCase{kCapacity, false},
                                           TruncationCase{kCapacity + 1, true},
                                           TruncationCase{1000, true}));

TEST(ReceiveBatch, TakesEveryWaitingDatagramInOrderThenWouldBlock) {
    auto receiver = BindLoopbackUdp();
    auto sender = BindLoopbackUdp();
    // The sizes differ so that they identify the datagrams: a swap would show as 7, 3, 1.
    const std::vector<size_t> sizes{3, 7, 1};
    for (size_t size : sizes) SendBytes(sender, receiver, size);
    std::array<std::array<uint8_t, 8>, 8> buffers{};
    std::array<DatagramSlot, 8> slots;
    // Slots only point into the buffers, which must outlive them. Eight bytes hold the largest
    // datagram of 7.
    for (size_t i = 0; i < slots.size(); ++i) slots[i] = {buffers[i].data(), buffers[i].size()};

    std::vector<size_t> received;
    // The socket may turn readable before all three datagrams are in, so several batches may be
    // needed. A lost datagram ends the loop by time-out and fails the comparison below instead of
    // hanging.
    while (received.size() < sizes.size() &&
           WaitReadable(receiver.socket.Get(), kPatience) == WaitResult::kReady) {
        const IoResult got = ReceiveBatch(receiver.socket.Get(), slots);
        ASSERT_EQ(got.status, IoStatus::kDone);
        // Each batch fills the slots from index 0 again, so the sizes are saved before the next
        // round.
        for (size_t i = 0; i < got.bytes; ++i) received.push_back(slots[i].size);
    }
    EXPECT_EQ(received, sizes);
    EXPECT_EQ(ReceiveBatch(receiver.socket.Get(), slots).status, IoStatus::kWouldBlock);
}

TEST(SendGathered, PiecesArriveAsOneStreamInOrder) {
    auto listener = ListenOnLoopback();
    Socket client = OpenTcpSocket();
    ASSERT_EQ(StartConnect(client.Get(), ToSocketAddress(listener.Endpoint())).status,
              ConnectStatus::kConnected);
    Socket server = Accept(listener.socket.Get());
    ASSERT_TRUE(server.Valid());

    // The empty middle piece must neither add bytes nor cut the list short: 5 + 0 + 4 gives 9
    // bytes sent.
    const std::string first = "head-", second = "", third = "tail";
    const std::array<SendBuffer, 3> pieces{{{first.data(), first.size()},
                                            {second.data(), second.size()},
                                            {third.data(), third.size()}}};
    const IoResult sent = SendGathered(client.Get(), pieces);
    ASSERT_EQ(sent.status, IoStatus::kDone);
    EXPECT_EQ(sent.bytes, first.size() + third.size());
    // Ends the stream, so that the reading loop gets its 0-byte result after the last data instead
    // of waiting for more.
    ShutDownSending(client.Get());

    std::string received;
    // Smaller than the message on purpose: nine bytes take at least three reads, and TCP may split
    // them further.
    char chunk[4];
    for (;;) {
        const IoResult got = Receive(server.Get(), chunk, sizeof chunk);
        ASSERT_EQ(got.status, IoStatus::kDone);
        if (got.bytes == 0)
            break;
        received.append(chunk, got.bytes);
    }
    EXPECT_EQ(received, "head-tail");
}

TEST(StartConnect, ARefusedConnectionReportsItsError) {
    const testing::UnusedPort unused;
    const Ipv4Endpoint target = testing::LoopbackEndpoint(unused.Port());
    Socket client = OpenTcpSocket(AddressFamily::kIpv4, true);
    const ConnectStart start = StartConnect(client.Get(), ToSocketAddress(target));
    ASSERT_NE(start.status, ConnectStatus::kConnected);
    // A refusal may be known at once or only later, depending on the system, so both ways of
    // reporting it are accepted.
    if (start.status == ConnectStatus::kInProgress) {
        // A failed connection also makes the socket writable, so readiness alone does not mean
        // success; ConnectError tells the two apart.
        ASSERT_EQ(WaitWritable(client.Get(), kPatience), WaitResult::kReady);
        EXPECT_NE(ConnectError(client.Get()), 0);
    } else {
        EXPECT_NE(start.error, 0);
    }
}

}  // namespace
}  // namespace vorlisk
