// SPDX-License-Identifier: MIT
// The carry-less-multiply CRC-32 and the portable one (zlib's) give the same results.
#include <gtest/gtest.h>
#include <zlib.h>

#include "core/upgrade/tests/package_file.h"
#include "tools/devsim/crc32.h"
#include "tools/devsim/crc32_fold.h"

namespace vorlisk::devsim {
namespace {

// Compares devsim's two CRC-32 routines with zlib's over slices of one shared block of random
// bytes, for several start values. UpdateCrc32 gets sizes from nothing up to half a MiB;
// FoldCrc32, tested only where VORLISK_CRC32_FOLD is defined, gets only sizes it can fold.
uint32_t ZlibCrc32(uint32_t crc, const std::string& data) {
    return static_cast<uint32_t>(
        crc32_z(crc, reinterpret_cast<const unsigned char*>(data.data()), data.size()));
}

// Made once, on the first call. At 1 MiB it covers the largest slice asked for, 15 + 524288 bytes,
// so substr never cuts one short.
const std::string& Bytes() {
    static const std::string bytes = vorlisk::testing::RandomBytes(1 << 20);
    return bytes;
}

TEST(UpdateCrc32, AgreesWithZlibAcrossSizesOffsetsAndStartValues) {
    for (uint32_t start : {0u, 0xCBF43926u, 0xFFFFFFFFu}) {
        for (size_t offset : {0, 3, 8, 15}) {
            for (size_t size : {0, 1, 15, 16, 63, 64, 65, 127, 128, 1000, 4096 + 7, 1 << 19}) {
                const std::string piece = Bytes().substr(offset, size);
                ASSERT_EQ(UpdateCrc32(start, piece.data(), piece.size()), ZlibCrc32(start, piece))
                    << "start " << start << " offset " << offset << " size " << size;
            }
        }
    }
}

#ifdef VORLISK_CRC32_FOLD
TEST(FoldCrc32, AgreesWithZlibForEveryFoldableSize) {
    // Asked first, since the folding needs instructions that such a processor lacks.
    if (!HasCarrylessMultiply())
        GTEST_SKIP() << "this processor has no carry-less multiply";
    for (uint32_t start : {0u, 0x12345678u}) {
        for (size_t offset : {0, 1, 9}) {
            // From 64 bytes in steps of 16, which makes 61 sizes up to 1024; other lengths are
            // left to the UpdateCrc32 test.
            for (size_t size = 64; size <= 1024; size += 16) {
                const std::string piece = Bytes().substr(offset, size);
                ASSERT_EQ(FoldCrc32(start, reinterpret_cast<const unsigned char*>(piece.data()),
                                    piece.size()),
                          ZlibCrc32(start, piece))
                    << "start " << start << " offset " << offset << " size " << size;
            }
        }
    }
}
#endif

}  // namespace
}  // namespace vorlisk::devsim
