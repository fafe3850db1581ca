// SPDX-License-Identifier: MIT
// The search's rounds on loopback: one listener stands in for the multicast group and the
// broadcast address both (which request goes where is the search's own test).
#include "core/discovery/search_rounds.h"

#include <gtest/gtest.h>

#include "core/platform/socket_io.h"
#include "core/platform/wait.h"

namespace vorlisk {
namespace {

using namespace std::chrono_literals;

// Runs SearchRounds against a loopback listener and compares both the requests that arrive and
// what the object reports about its rounds. The fixture offers one interface address and points
// both targets at the listener's port, so a round shows up as four requests in a fixed order. The
// tests start the rounds, let them finish or cut them short, and read the listener afterwards;
// until then the requests wait in its socket buffer, so no reading thread is needed.
constexpr uint32_t kLocal = 0x7F000001;
constexpr uint32_t kTargetStandIn = 0x7F00000A;

// EXPECT and not ASSERT: gtest's fatal checks need a function returning void. Port 0 lets the
// system pick a free one, which PortOf reads back.
Socket BoundUdp(uint32_t address, uint16_t port) {
    Socket socket = OpenUdpSocket();
    EXPECT_TRUE(Bind(socket.Get(), {address, port}));
    return socket;
}

uint16_t PortOf(const Socket& socket) {
    return LocalEndpoint(socket.Get()).value_or(Ipv4Endpoint{}).port;
}

class SearchRoundsTest : public ::testing::Test {
  protected:
    // The magics of the next `count` requests, then of any already waiting after them.
    static std::vector<std::string> Arrived(SocketHandle listener, size_t count) {
        std::vector<std::string> magics;
        RequestRecord r{};
        DatagramArrival arrival;
        // The 5 s apply to each request, not to the whole list. A missing request ends the loop
        // with a short list, so the comparison fails instead of hanging.
        while (magics.size() < count && WaitReadable(listener, 5s) == WaitResult::kReady &&
               ReceiveDatagram(listener, r.data(), r.size(), arrival).status == IoStatus::kDone)
            magics.emplace_back(reinterpret_cast<char*>(r.data()));
        // Takes surplus requests too, so a round too many makes the list longer than expected.
        while (ReceiveDatagram(listener, r.data(), r.size(), arrival).status == IoStatus::kDone)
            magics.emplace_back(reinterpret_cast<char*>(r.data()));
        return magics;
    }
    void ExpectRounds(int rounds) {
        std::vector<std::string> expected;
        for (int i = 0; i < rounds; ++i)
            for (const char* magic : {"kestrelwave", "kestrelwave", "search.....", "search....."})
                expected.push_back(magic);
        EXPECT_EQ(Arrived(listener_.Get(), expected.size()), expected);
    }

    // Must stay above targets_, whose initializer reads this socket's port.
    Socket listener_ = BoundUdp(kTargetStandIn, 0);
    InterfaceSocketSet sockets_{[] { return std::vector<uint32_t>{kLocal}; }};
    DiscoveryTargets targets_{kTargetStandIn, kTargetStandIn, PortOf(listener_)};
};

TEST_F(SearchRoundsTest, TheSameRequestsGoOutAgainAfterThePause) {
    SearchRounds rounds(sockets_, targets_);
    rounds.Start();
    rounds.Finish();
    ExpectRounds(2);
    EXPECT_EQ(rounds.RoundsSent(), 2);
    // Stops the test before the empty optionals would be dereferenced below.
    ASSERT_TRUE(rounds.LastRepeatStart() && rounds.FirstRoundEnd());
    EXPECT_GE(*rounds.LastRepeatStart() - *rounds.FirstRoundEnd(), SearchRounds::kRepeatAfter);
    EXPECT_GE(*rounds.LastRequestSent(), *rounds.LastRepeatStart());
}

TEST_F(SearchRoundsTest, OneRoundSendsOnce) {
    SearchRounds rounds(sockets_, targets_, 1);
    rounds.Start();
    rounds.Finish();
    ExpectRounds(1);
    EXPECT_EQ(rounds.RoundsSent(), 1);
    EXPECT_FALSE(rounds.LastRepeatStart());
    EXPECT_EQ(rounds.LastRequestSent(), rounds.FirstRoundEnd());
}

TEST_F(SearchRoundsTest, NoRepeatWhenTheWaitEndsBeforeItIsDue) {
    SearchRounds rounds(sockets_, targets_);
    // The boundary case: a repeat due exactly when the wait ends is not sent.
    rounds.Start(SearchRounds::kRepeatAfter);
    rounds.Finish();
    ExpectRounds(1);
    EXPECT_EQ(rounds.RoundsSent(), 1);
}

TEST_F(SearchRoundsTest, StopCancelsTheRepeatThatIsNotDueYet) {
    SearchRounds rounds(sockets_, targets_);
    rounds.Start();
    rounds.Stop();
    ExpectRounds(1);
    EXPECT_EQ(rounds.RoundsSent(), 1);
}

TEST_F(SearchRoundsTest, ANewStartReplacesThePendingRepeat) {
    SearchRounds rounds(sockets_, targets_);
    rounds.Start();
    rounds.Start(0ms);  // a new search whose wait allows no repeat
    rounds.Finish();
    // Both starts sent their first round, so eight requests arrive, while RoundsSent counts from
    // the latest Start.
    ExpectRounds(2);
    EXPECT_EQ(rounds.RoundsSent(), 1);
}

}  // namespace
}  // namespace vorlisk
