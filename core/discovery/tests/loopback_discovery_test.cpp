// SPDX-License-Identifier: MIT
// The socket set, search and receiver on loopback addresses with explicit destinations.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "core/discovery/dotted_address.h"
#include "core/discovery/reply_receiver.h"
#include "core/discovery/search.h"
#include "core/discovery/tests/reply_fixture.h"
#include "core/discovery/waiting_replies.h"
#include "core/platform/wait.h"

namespace vorlisk {
namespace {

using namespace std::chrono_literals;

// Sends real datagrams over loopback sockets and checks what the socket set, the search and the
// receiver make of them. A test gives the socket set a function that lists loopback addresses,
// opens the sockets and only then reads back the port the kernel chose. Datagrams sent to that
// port are read by the receiver, which queues the accepted replies and announces them to a
// counter. The tests wait on that counter before they look at the queue, because the receiver
// works on its own thread.
constexpr uint32_t kLoopback1 = 0x7F000001;
constexpr uint32_t kLoopback2 = 0x7F000002;

// Addresses are held in host byte order throughout these tests, and this is where they turn into
// network order: 0x7F000001 becomes the bytes 127, 0, 0, 1.
sockaddr_in Endpoint(uint32_t address, uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(address);
    return a;
}

// Port 0 lets the kernel pick a free port, which the caller reads back with PortOf. A failed bind
// is recorded as a test failure, but the socket is still returned because EXPECT does not leave
// the function.
Socket BoundUdp(uint32_t address, uint16_t port = 0) {
    Socket s(::socket(AF_INET, SOCK_DGRAM, 0));
    sockaddr_in a = Endpoint(address, port);
    EXPECT_EQ(::bind(s.Get(), reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    return s;
}

// Asks the kernel for the bound port, the only way to learn it after a bind to port 0.
uint16_t PortOf(int socket) {
    sockaddr_in a{};
    socklen_t n = sizeof a;
    ::getsockname(socket, reinterpret_cast<sockaddr*>(&a), &n);
    return ntohs(a.sin_port);
}

// Each datagram goes out from a new, unbound socket, so the sender's port is the kernel's choice.
// A failed ASSERT leaves only this helper; the calling test goes on.
void SendBytes(uint32_t address, uint16_t port, const void* data, size_t size) {
    Socket s(::socket(AF_INET, SOCK_DGRAM, 0));
    sockaddr_in to = Endpoint(address, port);
    ASSERT_EQ(::sendto(s.Get(), data, size, 0, reinterpret_cast<sockaddr*>(&to), sizeof to),
              static_cast<ssize_t>(size));
}

// Copies address and port out during the visit, so a test can compare them later without holding
// references into the set. The order is that of the visit.
std::vector<std::pair<uint32_t, uint16_t>> LiveEntries(InterfaceSocketSet& set) {
    std::vector<std::pair<uint32_t, uint16_t>> entries;
    set.ForEachLive([&](InterfaceSocketEntry& e) {
        entries.emplace_back(e.local_address, PortOf(e.socket.Get()));
    });
    return entries;
}

TEST(InterfaceSocketSet, OneEntryPerAddressAndNoneMoreOnTheSecondCall) {
    int calls = 0;
    InterfaceSocketSet set([&] {
        ++calls;
        return std::vector<uint32_t>{kLoopback1, kLoopback2};
    });
    set.OpenInterfaceSockets();
    set.OpenInterfaceSockets();
    const auto entries = LiveEntries(set);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].first, kLoopback1);
    EXPECT_EQ(entries[1].first, kLoopback2);
    // The address list is asked for again on each open, although the second open adds nothing.
    EXPECT_EQ(calls, 2);
}

TEST(InterfaceSocketSet, AnUnbindableAddressGivesNoEntryAndIsRetried) {
    const uint32_t not_local = 0xC0000201;  // 192.0.2.1: never bound here, nothing is sent
    int calls = 0;
    InterfaceSocketSet set([&] {
        ++calls;
        // The address that can't be bound comes first, so the test also shows that its failure
        // does not keep the next address from getting a socket.
        return std::vector<uint32_t>{not_local, kLoopback1};
    });
    set.OpenInterfaceSockets();
    set.OpenInterfaceSockets();
    EXPECT_EQ(LiveEntries(set).size(), 1u);
    EXPECT_EQ(calls, 2);
}

TEST(InterfaceSocketSet, AFailedEntryIsReplacedAtTheEnd) {
    InterfaceSocketSet set([] { return std::vector<uint32_t>{kLoopback1, kLoopback2}; });
    set.OpenInterfaceSockets();
    {
        // The inner block gives the mutex back before the set is opened again.
        std::lock_guard lock(set.Mutex());
        set.EntriesLocked().front().socket.Reset();  // as the receiver marks a failed socket
    }
    set.OpenInterfaceSockets();
    // The lock is held to the end of the test because `entries` refers to the set's own container.
    std::lock_guard lock(set.Mutex());
    auto& entries = set.EntriesLocked();
    ASSERT_EQ(entries.size(), 2u);
    // The dead entry for kLoopback1 is gone and its replacement was appended, so the order is now
    // kLoopback2, kLoopback1.
    EXPECT_EQ(entries.front().local_address, kLoopback2);
    EXPECT_EQ(entries.back().local_address, kLoopback1);
    EXPECT_TRUE(entries.back().Live());
}

struct Received {
    std::string magic;
    uint8_t kind;
    std::string field;
};

// Waits up to 2 seconds for a datagram and then reads it without blocking, so a missing request
// fails the test instead of hanging it. The texts are read up to their first zero byte: the
// 11-character magic from offset 0, the local address from offset 13, with the kind byte at 12
// before it.
Received ReadRequest(int socket) {
    EXPECT_EQ(WaitReadable(socket, 2s), WaitResult::kReady);
    RequestRecord r{};
    EXPECT_EQ(::recv(socket, r.data(), r.size(), MSG_DONTWAIT), 256);
    return {std::string(reinterpret_cast<char*>(r.data())), r[12],
            std::string(reinterpret_cast<char*>(&r[13]))};
}

TEST(SearchDevices, BothVariantsToBothTargetsFromEverySocket) {
    // Two loopback listeners stand in for the multicast group and the broadcast address.
    Socket multicast = BoundUdp(0x7F00000A);
    const uint16_t port = PortOf(multicast.Get());
    // The search takes a single port for both targets, so the second listener must bind the port
    // that the kernel gave the first.
    Socket broadcast = BoundUdp(0x7F00000B, port);
    InterfaceSocketSet set([] { return std::vector<uint32_t>{kLoopback1, kLoopback2}; });

    SearchDevices(set, {0x7F00000A, 0x7F00000B, port});

    for (int socket : {multicast.Get(), broadcast.Get()}) {
        for (const char* local : {"127.0.0.1", "127.0.0.2"}) {
            for (const char* magic : {"kestrelwave", "search....."}) {
                Received r = ReadRequest(socket);
                EXPECT_EQ(r.magic, magic);
                EXPECT_EQ(r.kind, 2);
                EXPECT_EQ(r.field, local);
            }
        }
        char extra;
        // A non-blocking read of an empty socket returns -1, so this shows that no fifth request
        // was sent.
        EXPECT_LT(::recv(socket, &extra, 1, MSG_DONTWAIT), 0);
    }
}

// Collects what the receiver announces.
class Announcements {
  public:
    // A null reply is a reminder that replies are still waiting; anything else counts as a reply.
    void Add(const DeviceReply* reply) {
        std::lock_guard lock(mutex_);
        (reply ? replies_ : reminders_)++;
        changed_.notify_all();
    }
    // The numbers are totals since construction, not increases since the last call. The condition
    // is tested before the first sleep, so announcements made earlier are not missed. Returns
    // false if the totals are not reached in 5 seconds.
    bool WaitFor(int replies, int reminders = 0) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 5s,
                                 [&] { return replies_ >= replies && reminders_ >= reminders; });
    }
    int Replies() {
        std::lock_guard lock(mutex_);
        return replies_;
    }

  private:
    // Guards both counters, which the receiver's thread raises while the test's thread reads them.
    std::mutex mutex_;
    std::condition_variable changed_;
    int replies_ = 0;
    int reminders_ = 0;
};

class ReceiverTest : public ::testing::Test {
  protected:
    // The order matters: the port exists only once the sockets are open, and it is read before the
    // receiver starts. If no socket could be opened, at(0) throws and the test fails here.
    void SetUp() override {
        sockets_.OpenInterfaceSockets();
        port_ = LiveEntries(sockets_).at(0).second;
        receiver_.Start();
    }
    void SendReply(const ReplyRecord& reply, uint32_t to = kLoopback1) {
        SendBytes(to, port_, reply.data(), reply.size());
    }

    InterfaceSocketSet sockets_{[] { return std::vector<uint32_t>{kLoopback1}; }};
    ReplyQueue queue_;
    Announcements announced_;
    // Declared after the set, the queue and the counter it uses, so it is destroyed before them.
    ReplyReceiver receiver_{sockets_, queue_, [this](const DeviceReply* r) { announced_.Add(r); }};
    uint16_t port_ = 0;
};

TEST_F(ReceiverTest, QueuesAcceptedRepliesWithTheModelTextCleared) {
    test::ReplyFields fields;
    fields.model = "M-42";
    SendReply(test::MakeReply(fields));
    ASSERT_TRUE(announced_.WaitFor(1));
    auto reply = queue_.Pop();
    ASSERT_TRUE(reply);
    // The reply was sent with "M-42" in this field, so a zero first byte means the text was
    // cleared on the way to the queue.
    EXPECT_EQ(reply->bytes[reply_field::kModel], 0);
    EXPECT_EQ(reply->interface_address, kLoopback1);
    EXPECT_FALSE(queue_.Pop());
}

TEST_F(ReceiverTest, JunkIsDroppedAndTheSocketStaysLive) {
    RequestRecord search = BuildSearchRequest(Magic::kA, kLoopback1);
    ReplyRecord foreign = test::MakeReply({});
    // Each junk record is a valid reply with one thing wrong: here the first magic byte, in the
    // next one the kind.
    foreign[0] = 'X';
    ReplyRecord modify = test::MakeReply({});
    modify[kKindOffset] = kKindModify;
    // One byte longer than a reply, with a complete valid reply at the front, so only the length
    // gives it away.
    std::vector<uint8_t> oversized(kReplySize + 1, 0);
    std::memcpy(oversized.data(), test::MakeReply({}).data(), kReplySize);

    SendBytes(kLoopback1, port_, search.data(), search.size());
    SendReply(foreign);
    SendReply(modify);
    // An empty datagram is legal in UDP: a read of 0 bytes does not mean that the socket was
    // closed.
    SendBytes(kLoopback1, port_, "", 0);
    SendBytes(kLoopback1, port_, oversized.data(), oversized.size());
    // The good reply is sent last as a marker. Once it is announced the junk before it has been
    // read, and finding it first in the queue shows that none of the junk was queued.
    test::ReplyFields last;
    last.ip = "192.168.1.99";
    SendReply(test::MakeReply(last));

    ASSERT_TRUE(announced_.WaitFor(1));
    auto reply = queue_.Pop();
    ASSERT_TRUE(reply);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&reply->bytes[reply_field::kIp])),
              "192.168.1.99");
    EXPECT_EQ(LiveEntries(sockets_).size(), 1u);
    EXPECT_FALSE(queue_.Pop());
}

TEST_F(ReceiverTest, BroadcastAnswersReachTheWildcardCompanion) {
    // Sent to another loopback address on our port: only the wildcard socket can take it.
    SendReply(test::MakeReply({}), 0x7F000005);
    ASSERT_TRUE(announced_.WaitFor(1));
    auto reply = queue_.Pop();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->interface_address, kLoopback1);
}

TEST_F(ReceiverTest, RemindsWhileRepliesWaitUntaken) {
    SendReply(test::MakeReply({}));
    // Nothing is popped here, so the single reply must bring at least two reminders, and these
    // must not add to the queue.
    EXPECT_TRUE(announced_.WaitFor(1, 2));
    EXPECT_EQ(queue_.Size(), 1u);
}

TEST_F(ReceiverTest, AFloodOfRepliesIsNotLost) {
    constexpr int kReplies = 2000;
    for (int i = 0; i < kReplies; ++i) {
        test::ReplyFields f;
        // Gives 2000 different addresses; the last, i = 1999, is 10.0.7.207.
        f.ip = "10.0." + std::to_string(i / 256) + "." + std::to_string(i % 256);
        SendReply(test::MakeReply(f));
        // At i = 99, 100 replies are sent and the wait ends once 49 are announced, so at most 51
        // are still unread when the next hundred starts.
        if (i % 100 == 99)
            announced_.WaitFor(i - 50);  // stay within the socket buffer
    }
    ASSERT_TRUE(announced_.WaitFor(kReplies));
    EXPECT_EQ(queue_.Size(), static_cast<size_t>(kReplies));
}

TEST_F(ReceiverTest, StopEndsTheThreadAndLeavesTheQueueToTheOwner) {
    SendReply(test::MakeReply({}));
    ASSERT_TRUE(announced_.WaitFor(1));
    receiver_.Stop();
    EXPECT_TRUE(receiver_.Finished());
    receiver_.Stop();  // a second pass is harmless
    // The sockets are closed only after the receiver has stopped using them. The reply that was
    // already queued must survive both steps.
    sockets_.CloseInterfaceSockets();
    EXPECT_TRUE(LiveEntries(sockets_).empty());
    EXPECT_EQ(queue_.Size(), 1u);
}

TEST(DiscardWaitingReplies, CountsTheRepliesLeftInEverySocket) {
    // No receiver runs in this test, so the datagrams stay in the sockets until they are
    // discarded.
    InterfaceSocketSet sockets([] { return std::vector<uint32_t>{kLoopback1}; });
    sockets.OpenInterfaceSockets();
    const uint16_t port = LiveEntries(sockets).at(0).second;
    const ReplyRecord reply = test::MakeReply({});
    for (int i = 0; i < 100; ++i) SendBytes(kLoopback1, port, reply.data(), reply.size());
    const RequestRecord search = BuildSearchRequest(Magic::kA, kLoopback1);
    SendBytes(kLoopback1, port, search.data(), search.size());  // no reply: not counted
    SendBytes(0x7F000005, port, reply.data(), reply.size());    // the wildcard companion's

    // With a deadline that has already come, nothing is counted and the result says so. The full
    // count below shows that this call took no replies away.
    const WaitingReplies late = DiscardWaitingReplies(sockets, std::chrono::steady_clock::now());
    EXPECT_FALSE(late.all_counted);
    EXPECT_EQ(late.count, 0u);
    const auto later = std::chrono::steady_clock::now() + 1h;
    const WaitingReplies waiting = DiscardWaitingReplies(sockets, later);
    EXPECT_TRUE(waiting.all_counted);
    // 100 replies from the bound socket and one from its wildcard companion; the search request is
    // read but adds nothing.
    EXPECT_EQ(waiting.count, 101u);
    EXPECT_EQ(DiscardWaitingReplies(sockets, later).count, 0u);  // they were read
}

TEST(ReplyReceiver, IdleBeforeAnySocketAndStopsPromptly) {
    // The list is empty and the set is never opened, so the receiver has no socket to wait on.
    InterfaceSocketSet sockets([] { return std::vector<uint32_t>{}; });
    ReplyQueue queue;
    Announcements announced;
    ReplyReceiver receiver(sockets, queue, [&](const DeviceReply* r) { announced.Add(r); });
    receiver.Start();
    std::this_thread::sleep_for(250ms);  // let it cycle idle a few times
    receiver.RequestStop();
    // Polls for at most 200 times 10 ms, about 2 seconds, so a thread that ignores the request
    // fails the next check.
    for (int i = 0; i < 200 && !receiver.Finished(); ++i) std::this_thread::sleep_for(10ms);
    EXPECT_TRUE(receiver.Finished());
    EXPECT_EQ(announced.Replies(), 0);
}

}  // namespace
}  // namespace vorlisk
