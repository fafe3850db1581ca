// SPDX-License-Identifier: MIT
#include "core/platform/neighbour_message.h"

#include <gtest/gtest.h>
#include <linux/neighbour.h>

namespace vorlisk {
namespace {

// Feeds built netlink neighbour messages to ReadNeighbourMessages and checks what it reports about
// one asked address: whether the neighbour is held, the name of its state, and whether the end of
// the dump was seen. Single messages cover the states, joined ones a dump, and cut or altered ones
// malformed input. The last test checks the dump request's own bytes.
constexpr uint32_t kAsked = 0x0A4F0003;  // 10.79.0.3
constexpr uint32_t kOther = 0x0A4F0004;
const std::vector<uint8_t> kMac = {0x02, 0x11, 0x22, 0x33, 0x44, 0x55};

// Puts messages back to back in one buffer, the way a netlink dump delivers them.
std::vector<uint8_t> Joined(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> bytes;
    for (const auto& part : parts) bytes.insert(bytes.end(), part.begin(), part.end());
    return bytes;
}

// Held needs both a usable state and a link-layer address: NOARP with an address fails, and so
// does REACHABLE without one, yet both still report their state. Another address, another family
// or a deletion leaves the state empty.
TEST(ReadNeighbourMessages, OneEntryTable) {
    struct Case {
        const char* what;
        NeighbourEntry entry;
        bool held;
        const char* state;
    };
    const Case cases[] = {
        {"reachable", {kAsked, NUD_REACHABLE, kMac}, true, "REACHABLE"},
        {"stale", {kAsked, NUD_STALE, kMac}, true, "STALE"},
        {"delay", {kAsked, NUD_DELAY, kMac}, true, "DELAY"},
        {"probe", {kAsked, NUD_PROBE, kMac}, true, "PROBE"},
        {"permanent", {kAsked, NUD_PERMANENT, kMac}, true, "PERMANENT"},
        {"incomplete", {kAsked, NUD_INCOMPLETE, {}}, false, "INCOMPLETE"},
        {"failed", {kAsked, NUD_FAILED, {}}, false, "FAILED"},
        {"noarp is no answer", {kAsked, NUD_NOARP, kMac}, false, "NOARP"},
        {"reachable without a link-layer address", {kAsked, NUD_REACHABLE, {}}, false, "REACHABLE"},
        {"another address", {kOther, NUD_REACHABLE, kMac}, false, ""},
        {"not IPv4", {kAsked, NUD_REACHABLE, kMac, false}, false, ""},
        {"a deletion", {kAsked, NUD_REACHABLE, kMac, true, true}, false, ""},
    };
    for (const Case& c : cases) {
        const NeighbourReport report =
            ReadNeighbourMessages(BuildNeighbourMessage(c.entry), kAsked);
        EXPECT_EQ(report.held, c.held) << c.what;
        EXPECT_EQ(report.state, c.state) << c.what;
        EXPECT_FALSE(report.dump_done) << c.what;
    }
}

TEST(ReadNeighbourMessages, ADumpOfSeveralEntriesAndItsEnd) {
    // The other address comes first, so the read must go past it without taking over its
    // REACHABLE.
    const auto bytes = Joined({BuildNeighbourMessage({kOther, NUD_REACHABLE, kMac}),
                               BuildNeighbourMessage({kAsked, NUD_STALE, kMac}), BuildDumpDone()});
    const NeighbourReport report = ReadNeighbourMessages(bytes, kAsked);
    EXPECT_TRUE(report.held);
    EXPECT_EQ(report.state, "STALE");
    EXPECT_TRUE(report.dump_done);
}

TEST(ReadNeighbourMessages, TheLastStateOfTheAddressIsReported) {
    const auto bytes = Joined({BuildNeighbourMessage({kAsked, NUD_INCOMPLETE, {}}),
                               BuildNeighbourMessage({kAsked, NUD_FAILED, {}})});
    const NeighbourReport report = ReadNeighbourMessages(bytes, kAsked);
    EXPECT_FALSE(report.held);
    EXPECT_EQ(report.state, "FAILED");
}

TEST(ReadNeighbourMessages, MalformedBytesEndTheRead) {
    const auto good = BuildNeighbourMessage({kAsked, NUD_REACHABLE, kMac});
    // Tries each prefix from empty to one byte short; a partial message must not count as an
    // answer.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        const std::vector<uint8_t> bytes(good.begin(), good.begin() + cut);
        EXPECT_FALSE(ReadNeighbourMessages(bytes, kAsked).held) << "cut at " << cut;
    }
    std::vector<uint8_t> overlong = good;
    overlong[0] = 0xFF;  // nlmsg_len beyond the bytes (little-endian low byte)
    // With the low byte this makes the claimed length at least 65535, far more than the buffer
    // holds.
    overlong[1] = 0xFF;
    EXPECT_FALSE(ReadNeighbourMessages(overlong, kAsked).held);
    std::vector<uint8_t> short_length = good;
    short_length[0] = 4;  // shorter than a header
    short_length[1] = 0;
    EXPECT_FALSE(ReadNeighbourMessages(short_length, kAsked).held);
}

TEST(BuildNeighbourDumpRequest, AsksForTheIpv4TableWithTheSequence) {
    const auto request = BuildNeighbourDumpRequest(7);
    // A request is no neighbour entry, so reading it back must find nothing held.
    const NeighbourReport report = ReadNeighbourMessages(request, kAsked);
    EXPECT_FALSE(report.held);
    // A 16-byte nlmsghdr is followed by a 12-byte ndmsg, whose first byte is the family. Stopping
    // here on a shorter request keeps the index reads below inside the vector.
    ASSERT_GE(request.size(), 16u + 12u);
    EXPECT_EQ(request[16], 2);  // AF_INET
    EXPECT_EQ(request[8], 7);   // nlmsg_seq, low byte
}

}  // namespace
}  // namespace vorlisk
