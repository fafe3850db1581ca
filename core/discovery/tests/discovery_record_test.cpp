// SPDX-License-Identifier: MIT
#include "core/discovery/discovery_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace vorlisk {
namespace {

// Checks the bytes of the search and modify requests and the test that decides which datagrams
// count as replies. All three share one head: twelve bytes of magic, then a kind byte at offset
// 12. The requests carry addresses as text from offset 13 on, and the modify request has its DHCP
// flag at 253. Offsets are written as plain numbers, so a shifted field fails here. TextAt reads
// up to a NUL, so the field must be terminated.
std::string TextAt(const RequestRecord& r, size_t offset) {
    return std::string(reinterpret_cast<const char*>(&r[offset]));
}

// The end is not included: a range from 61 to 253 leaves out the flag at 253.
bool AllZero(const RequestRecord& r, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i)
        if (r[i] != 0)
            return false;
    return true;
}

TEST(SearchRequest, CarriesMagicKindAndOwnAddressOnly) {
    const RequestRecord a = BuildSearchRequest(Magic::kA, 0xC0A80005);  // 192.168.0.5
    // Twelve bytes are eleven characters and their NUL, which a plain string comparison would not
    // cover.
    EXPECT_EQ(0, std::memcmp(a.data(), "kestrelwave\0", 12));
    EXPECT_EQ(a[12], 2);
    EXPECT_EQ(TextAt(a, 13), "192.168.0.5");
    // The address takes 11 characters from 13 on, so the zeros start at 24 with its terminator.
    EXPECT_TRUE(AllZero(a, 24, kRequestSize));

    const RequestRecord b = BuildSearchRequest(Magic::kB, 0xC0A80005);
    EXPECT_EQ(0, std::memcmp(b.data(), "search.....\0", 12));
    EXPECT_EQ(TextAt(b, 13), "192.168.0.5");
}

TEST(ModifyRequest, StaticSettingsFillTheirFields) {
    ModifySettings s{0xC0A8010A, 0xC0A80114, 0xFFFFFF00, 0xC0A80101, 0x08080808, false, true};
    const RequestRecord r = BuildModifyRequest(Magic::kB, s);
    EXPECT_EQ(r[12], 3);
    EXPECT_EQ(TextAt(r, 13), "192.168.1.10");
    EXPECT_EQ(TextAt(r, 61), "192.168.1.20");
    EXPECT_EQ(TextAt(r, 109), "255.255.255.0");
    EXPECT_EQ(TextAt(r, 157), "192.168.1.1");
    EXPECT_EQ(TextAt(r, 205), "8.8.8.8");
    EXPECT_EQ(r[253], 0);
    EXPECT_TRUE(AllZero(r, 254, kRequestSize));
}

TEST(ModifyRequest, DhcpCarriesOnlyTheCurrentAddressAndTheFlag) {
    // The static addresses are filled in on purpose: the zeros below show that the builder drops
    // them when DHCP is on.
    ModifySettings s{0xC0A8010A, 0xC0A80114, 0xFFFFFF00, 0xC0A80101, 0x08080808, true, false};
    const RequestRecord r = BuildModifyRequest(Magic::kA, s);
    EXPECT_EQ(TextAt(r, 13), "192.168.1.10");
    EXPECT_EQ(r[253], 1);
    EXPECT_TRUE(AllZero(r, 61, 253));
}

TEST(ReplyAcceptance, TableOfDatagrams) {
    struct Case {
        const char* what;
        const char magic[12];
        uint8_t kind;
        // Given apart from the buffer, which always holds a full head. Thirteen bytes just reach
        // the kind byte; with 0 received, the valid head in the buffer must not count.
        size_t received;
        bool accepted;
    };
    const Case cases[] = {
        {"magic A reply", "kestrelwave", 1, 336, true},
        {"magic B reply", "search.....", 1, 336, true},
        {"short reply still judged by its head", "kestrelwave", 1, 13, true},
        {"search request", "kestrelwave", 2, 256, false},
        {"modify request", "search.....", 3, 256, false},
        {"foreign magic", "kestrelwavX", 1, 336, false},
        {"nothing received", "kestrelwave", 1, 0, false},
    };
    for (const Case& c : cases) {
        ReplyRecord r{};
        std::memcpy(r.data(), c.magic, 12);
        r[12] = c.kind;
        EXPECT_EQ(IsAcceptedReply(r.data(), c.received), c.accepted) << c.what;
    }
}

TEST(ReplyAcceptance, MagicLettersWithoutTheirNulAreRefused) {
    ReplyRecord r{};
    // Kind and length are right, so only the byte after the letters can cause the refusal.
    std::memcpy(r.data(), "kestrelwave", 11);
    r[11] = '!';
    r[12] = 1;
    EXPECT_FALSE(IsAcceptedReply(r.data(), r.size()));
}

}  // namespace
}  // namespace vorlisk
