// SPDX-License-Identifier: MIT
#include "tools/devsim/crc32.h"

#include <zlib.h>

#include "tools/devsim/crc32_fold.h"

namespace vorlisk::devsim {

// Runs the bulk of a large buffer through the folding code and the rest through zlib: 100 bytes
// split into 96 and 4, with the CRC carried across.
uint32_t UpdateCrc32(uint32_t crc, const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
#ifdef VORLISK_CRC32_FOLD
    if (size >= 64 && HasCarrylessMultiply()) {
        const size_t folded = size & ~size_t{15};
        crc = FoldCrc32(crc, bytes, folded);
        bytes += folded;
        size -= folded;
    }
#endif
    return static_cast<uint32_t>(crc32_z(crc, bytes, size));
}

}  // namespace vorlisk::devsim
