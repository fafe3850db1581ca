// SPDX-License-Identifier: MIT
// libFuzzer target for the rtnetlink neighbour messages the address check reads.
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/platform/neighbour_message.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vorlisk::ReadNeighbourMessages(std::span<const uint8_t>(data, size), 0x0A4F0003);
    return 0;
}
