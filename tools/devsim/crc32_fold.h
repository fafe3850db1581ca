// SPDX-License-Identifier: MIT
#pragma once
// CRC-32 by carry-less multiplication: built on x86-64 only, used where the processor has it.
#include <cstddef>
#include <cstdint>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VORLISK_CRC32_FOLD 1

namespace vorlisk::devsim {

// Whether this processor has the instructions FoldCrc32 needs.
bool HasCarrylessMultiply();

// Continues `crc` (zlib's convention) over `size` bytes; `size` >= 64 and a multiple of 16.
uint32_t FoldCrc32(uint32_t crc, const unsigned char* bytes, size_t size);

}  // namespace vorlisk::devsim

#endif
