#include "tools/devsim/crc32.h"

#include <immintrin.h>

#include <array>
#include <bit>
#include <cstring>

namespace vorlisk::devsim {
namespace {

constexpr uint32_t kPolynomial = 0xEDB88320u;

// Eight tables: one step handles eight bytes, fast enough to keep up with loopback.
using Tables = std::array<std::array<uint32_t, 256>, 8>;

constexpr Tables MakeTables() {
    Tables tables{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t value = i;
        for (int bit = 0; bit < 8; ++bit) value = (value >> 1) ^ ((value & 1) ? kPolynomial : 0);
        tables[0][i] = value;
    }
    for (uint32_t i = 0; i < 256; ++i)
        for (size_t t = 1; t < 8; ++t)
            tables[t][i] = (tables[t - 1][i] >> 8) ^ tables[0][tables[t - 1][i] & 0xFF];
    return tables;
}

constexpr Tables kTables = MakeTables();
// The eight-byte step reads words in little-endian order.
static_assert(std::endian::native == std::endian::little);

uint32_t TableCrc(uint32_t state, const unsigned char* bytes, size_t size) {
    for (; size >= 8; size -= 8, bytes += 8) {
        uint32_t low;
        uint32_t high;
        std::memcpy(&low, bytes, 4);
        std::memcpy(&high, bytes + 4, 4);
        low ^= state;
        state = kTables[7][low & 0xFF] ^ kTables[6][(low >> 8) & 0xFF] ^
                kTables[5][(low >> 16) & 0xFF] ^ kTables[4][low >> 24] ^ kTables[3][high & 0xFF] ^
                kTables[2][(high >> 8) & 0xFF] ^ kTables[1][(high >> 16) & 0xFF] ^
                kTables[0][high >> 24];
    }
    for (; size > 0; --size, ++bytes) state = (state >> 8) ^ kTables[0][(state ^ *bytes) & 0xFF];
    return state;
}

#define VORLISK_CLMUL __attribute__((target("pclmul,sse4.1")))

VORLISK_CLMUL __m128i Load(const unsigned char* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// Folds `value` over the distance its `constants` stand for and adds `next`.
VORLISK_CLMUL __m128i Fold(__m128i value, __m128i next, __m128i constants) {
    return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(value, constants, 0x00),
                                       _mm_clmulepi64_si128(value, constants, 0x11)),
                         next);
}

// Carry-less multiplication folds 64 bytes a step (the folding constants of the reflected
// polynomial for distances of 512, 128, 64 and 32 bits, then a Barrett reduction): several
// times faster than the tables, so devsim keeps up with a loopback upload. `size` >= 64 and a
// multiple of 16.
VORLISK_CLMUL uint32_t FoldingCrc(uint32_t state, const unsigned char* bytes, size_t size) {
    const __m128i k1k2 = _mm_set_epi64x(0x1c6e41596, 0x154442bd4);
    const __m128i k3k4 = _mm_set_epi64x(0x0ccaa009e, 0x1751997d0);
    const __m128i k5 = _mm_set_epi64x(0, 0x163cd6124);
    const __m128i poly_mu = _mm_set_epi64x(0x1F7011641, 0x1DB710641);
    const __m128i mask32 = _mm_set_epi32(0, 0, 0, -1);
    __m128i x1 = _mm_xor_si128(Load(bytes), _mm_cvtsi32_si128(static_cast<int>(state)));
    __m128i x2 = Load(bytes + 16);
    __m128i x3 = Load(bytes + 32);
    __m128i x4 = Load(bytes + 48);
    bytes += 64;
    size -= 64;
    for (; size >= 64; size -= 64, bytes += 64) {
        x1 = Fold(x1, Load(bytes), k1k2);
        x2 = Fold(x2, Load(bytes + 16), k1k2);
        x3 = Fold(x3, Load(bytes + 32), k1k2);
        x4 = Fold(x4, Load(bytes + 48), k1k2);
    }
    x1 = Fold(x1, x2, k3k4);
    x1 = Fold(x1, x3, k3k4);
    x1 = Fold(x1, x4, k3k4);
    for (; size >= 16; size -= 16, bytes += 16) x1 = Fold(x1, Load(bytes), k3k4);

    // 128 to 64 bits, then to 32 bits with 32 zero bits appended.
    x1 = _mm_xor_si128(_mm_clmulepi64_si128(k3k4, x1, 0x01), _mm_srli_si128(x1, 8));
    x1 = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, mask32), k5, 0x00),
                       _mm_srli_si128(x1, 4));
    __m128i t = _mm_clmulepi64_si128(_mm_and_si128(x1, mask32), poly_mu, 0x10);
    t = _mm_clmulepi64_si128(_mm_and_si128(t, mask32), poly_mu, 0x00);
    return static_cast<uint32_t>(_mm_extract_epi32(_mm_xor_si128(x1, t), 1));
}

bool HasCarrylessMultiply() {
    static const bool has = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return has;
}

#undef VORLISK_CLMUL

}  // namespace

uint32_t UpdateCrc32(uint32_t crc, const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    uint32_t state = ~crc;
    if (size >= 64 && HasCarrylessMultiply()) {
        const size_t folded = size & ~size_t{15};
        state = FoldingCrc(state, bytes, folded);
        bytes += folded;
        size -= folded;
    }
    return ~TableCrc(state, bytes, size);
}

}  // namespace vorlisk::devsim
