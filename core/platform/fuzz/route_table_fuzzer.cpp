// SPDX-License-Identifier: MIT
// libFuzzer target for the routing table text the gateway look-up reads.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/platform/route_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    vorlisk::DefaultRoutes(vorlisk::ParseRouteTable(text, std::endian::little));
    vorlisk::DefaultRoutes(vorlisk::ParseRouteTable(text, std::endian::big));
    return 0;
}
