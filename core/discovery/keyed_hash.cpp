// SPDX-License-Identifier: MIT
#include "core/discovery/keyed_hash.h"

#include <cstring>
#include <random>

namespace vorlisk {
namespace {

// Computes SipHash-2-4, a keyed 64-bit hash, and draws random keys for it. SipHash24 mixes the key
// into a SipState, absorbs the data word by word, and folds the state into the result after the
// final rounds.
uint64_t RotateLeft(uint64_t x, int bits) {
    // The shift count must lie between 1 and 63, since shifting a 64-bit value by 64 is undefined.
    return x << bits | x >> (64 - bits);
}

struct SipState {
    uint64_t v0, v1, v2, v3;

    void Round() {
        v0 += v1;
        v1 = RotateLeft(v1, 13);
        v1 ^= v0;
        v0 = RotateLeft(v0, 32);
        v2 += v3;
        v3 = RotateLeft(v3, 16);
        v3 ^= v2;
        v0 += v3;
        v3 = RotateLeft(v3, 21);
        v3 ^= v0;
        v2 += v1;
        v1 = RotateLeft(v1, 17);
        v1 ^= v2;
        v2 = RotateLeft(v2, 32);
    }
    void Absorb(uint64_t word) {
        // The word enters v3 before the two rounds and v0 after them; both steps are part of the
        // algorithm.
        v3 ^= word;
        Round();
        Round();
        v0 ^= word;
    }
};

// The next 8 bytes as a little-endian word (the algorithm's byte order on every host).
uint64_t LittleEndianWord(const uint8_t* bytes, size_t count) {
    uint64_t word = 0;
    for (size_t i = 0; i < count; ++i) word |= static_cast<uint64_t>(bytes[i]) << (8 * i);
    return word;
}

}  // namespace

uint64_t SipHash24(const SipKey& key, const void* data, size_t size) {
    SipState s{key.k0 ^ 0x736f6d6570736575ULL, key.k1 ^ 0x646f72616e646f6dULL,
               key.k0 ^ 0x6c7967656e657261ULL, key.k1 ^ 0x7465646279746573ULL};
    const auto* bytes = static_cast<const uint8_t*>(data);
    const size_t whole = size - size % 8;
    for (size_t i = 0; i < whole; i += 8) s.Absorb(LittleEndianWord(bytes + i, 8));
    // The last word holds the leftover bytes with the low byte of the size on top. For 13 bytes, 8
    // are absorbed above, then 5 go in here with 13 in the top byte; a size divisible by 8 still
    // gets this word.
    s.Absorb(LittleEndianWord(bytes + whole, size % 8) | static_cast<uint64_t>(size) << 56);
    s.v2 ^= 0xFF;
    for (int i = 0; i < 4; ++i) s.Round();
    return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

SipKey RandomSipKey() {
    std::random_device source;
    // Each call joins two 32-bit draws into one 64-bit word.
    auto word = [&] { return static_cast<uint64_t>(source()) << 32 | source(); };
    return {word(), word()};
}

}  // namespace vorlisk
