// SPDX-License-Identifier: MIT
#pragma once
// CRC-32 as zlib and Python's zlib.crc32 compute it, so a test can check what devsim received.
#include <cstddef>
#include <cstdint>

namespace vorlisk::devsim {

// Continues `crc` (0 to start) over `size` bytes.
uint32_t UpdateCrc32(uint32_t crc, const void* data, size_t size);

}  // namespace vorlisk::devsim
