// SPDX-License-Identifier: MIT
#include "tools/devsim/crc32_fold.h"

#ifdef VORLISK_CRC32_FOLD

#include <immintrin.h>

namespace vorlisk::devsim {
namespace {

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

// Folds 64 bytes a step (the folding constants of the reflected polynomial for distances of
// 512, 128, 64 and 32 bits, then a Barrett reduction): several times faster than a table, so
// devsim keeps up with a loopback upload.
VORLISK_CLMUL uint32_t FoldState(uint32_t state, const unsigned char* bytes, size_t size) {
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

#undef VORLISK_CLMUL

}  // namespace

bool HasCarrylessMultiply() {
    static const bool has = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return has;
}

uint32_t FoldCrc32(uint32_t crc, const unsigned char* bytes, size_t size) {
    return ~FoldState(~crc, bytes, size);
}

}  // namespace vorlisk::devsim

#endif
