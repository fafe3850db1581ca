// SPDX-License-Identifier: MIT
#include "core/discovery/keyed_hash.h"

#include <gtest/gtest.h>

#include <array>
#include <numeric>

namespace vorlisk {
namespace {

// The key 00 01 .. 0F of the algorithm's published example.
constexpr SipKey kExampleKey{0x0706050403020100ULL, 0x0F0E0D0C0B0A0908ULL};

// The message is 15 bytes, one short of two full 8-byte words, so the last word takes 7 message
// bytes and the length byte.
TEST(SipHash24, MatchesThePublishedExample) {
    std::array<uint8_t, 15> message;
    std::iota(message.begin(), message.end(), 0);
    EXPECT_EQ(SipHash24(kExampleKey, message.data(), message.size()), 0xA129CA6149BE45E5ULL);
}

TEST(SipHash24, EveryLengthAndKeyBitCounts) {
    // Lengths 1 to 23 are compared with the prefix one byte shorter, starting from the empty
    // message and crossing the word ends at 8 and 16.
    std::array<uint8_t, 24> message;
    std::iota(message.begin(), message.end(), 0);
    for (size_t length = 1; length < message.size(); ++length)
        EXPECT_NE(SipHash24(kExampleKey, message.data(), length),
                  SipHash24(kExampleKey, message.data(), length - 1))
            << length;
    // Only the lowest bit of k0 differs and k1 stays the same, so one key bit must be enough to
    // change the hash.
    const SipKey other{kExampleKey.k0 ^ 1, kExampleKey.k1};
    EXPECT_NE(SipHash24(kExampleKey, message.data(), 8), SipHash24(other, message.data(), 8));
}

TEST(KeyedHash, TextsAndTheirViewsHashAlikeUnderOneKey) {
    const KeyedHash hash(kExampleKey);
    const std::wstring text = L"10.0.0.1";
    EXPECT_EQ(hash(text), hash(std::wstring_view(text)));
    // The two texts differ in their last character only.
    EXPECT_NE(hash(text), hash(std::wstring_view(L"10.0.0.2")));
    EXPECT_NE(KeyedHash()(text), KeyedHash()(text));  // two random keys (1 in 2^64 to fail)
}

}  // namespace
}  // namespace vorlisk
