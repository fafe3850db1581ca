// SPDX-License-Identifier: MIT
#include "core/probe/echo_packet.h"

#include <gtest/gtest.h>

#include <vector>

namespace vorlisk {
namespace {

// Checks the echo packet builder, the checksum and the reply matcher on bytes held in memory, with
// no socket involved. Requests come from BuildEchoRequest, and ReplyTo turns one into the answer a
// peer would give. The matcher's table then varies that one good reply, in its bytes or in the
// values expected of it.
std::vector<uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// An echo reply as a peer would send it back: type 0, the same identifier, sequence and data.
std::vector<uint8_t> ReplyTo(const std::string& request) {
    std::vector<uint8_t> reply = Bytes(request);
    reply[0] = 0;
    // The checksum field has to be zero while the sum is taken, or the request's old checksum
    // would be counted in.
    reply[2] = reply[3] = 0;
    const uint16_t checksum = InternetChecksum(reply);
    reply[2] = static_cast<uint8_t>(checksum >> 8);
    reply[3] = static_cast<uint8_t>(checksum);
    return reply;
}

TEST(BuildEchoRequest, CarriesTheTwelveDataBytesAndAValidChecksum) {
    const std::string request = BuildEchoRequest(0x1234, 0xABCD);
    ASSERT_EQ(request.size(), 8u + 12u);
    EXPECT_EQ(static_cast<uint8_t>(request[0]), 8);
    EXPECT_EQ(request[1], 0);
    EXPECT_EQ(request.substr(4, 4), std::string("\x12\x34\xAB\xCD"));
    // The explicit length keeps the closing NUL, the twelfth byte after eleven characters of text.
    EXPECT_EQ(request.substr(8), std::string("Data Buffer\0", 12));
    EXPECT_EQ(InternetChecksum(Bytes(request)), 0);  // a correct checksum sums to zero
}

TEST(InternetChecksum, KnownValues) {
    EXPECT_EQ(InternetChecksum(std::vector<uint8_t>{}), 0xFFFF);
    // The words 0001, F203, F4F5 and F6F7 add up to 2DDF0; folding the carry gives DDF2, whose
    // complement is 220D.
    EXPECT_EQ(
        InternetChecksum(std::vector<uint8_t>{0x00, 0x01, 0xF2, 0x03, 0xF4, 0xF5, 0xF6, 0xF7}),
        0x220D);
    EXPECT_EQ(InternetChecksum(std::vector<uint8_t>{0x01}), 0xFEFF);  // odd length padded
}

TEST(IsEchoReply, Table) {
    const std::string request = BuildEchoRequest(7, 42);
    const std::vector<uint8_t> reply = ReplyTo(request);
    std::vector<uint8_t> with_ip(20, 0);
    with_ip[0] = 0x45;
    with_ip.insert(with_ip.end(), reply.begin(), reply.end());
    std::vector<uint8_t> unreachable = reply;
    unreachable[0] = 3;
    // Six bytes end just before the sequence number, which sits at offsets 6 and 7.
    const std::vector<uint8_t> truncated(reply.begin(), reply.begin() + 6);

    struct Case {
        const char* what;
        std::vector<uint8_t> packet;
        bool ip_header;
        uint16_t sequence;
        std::optional<uint16_t> identifier;
        bool is_reply;
    };
    // With nullopt the identifier is left out of the match. The bare reply is 8 + 12 = 20 bytes,
    // as long as a minimal IP header, so nothing would be left behind one.
    const Case cases[] = {
        {"reply", reply, false, 42, std::nullopt, true},
        {"reply with identifier", reply, false, 42, 7, true},
        {"another identifier", reply, false, 42, 8, false},
        {"another sequence", reply, false, 43, std::nullopt, false},
        {"our own request", Bytes(request), false, 42, std::nullopt, false},
        {"destination unreachable", unreachable, false, 42, std::nullopt, false},
        {"truncated", truncated, false, 42, std::nullopt, false},
        {"behind an IP header", with_ip, true, 42, 7, true},
        {"IP header expected but too short", reply, true, 42, 7, false},
        {"empty", {}, true, 42, 7, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsEchoReply(c.packet, c.ip_header, c.sequence, c.identifier), c.is_reply)
            << c.what;
}

}  // namespace
}  // namespace vorlisk
