// SPDX-License-Identifier: MIT
#pragma once
// The kernel's IPv4 routing table as Linux shows it in /proc/net/route: a header line, then one
// line per route of tab-separated fields, addresses as the hex of their bytes read as a native
// 32-bit number.
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vorlisk {

struct RouteEntry {
    std::string interface;
    uint32_t destination = 0;  // host order
    uint32_t gateway = 0;      // host order
    uint32_t mask = 0;         // host order
    uint32_t flags = 0;
    uint32_t metric = 0;
};

// The well-formed lines after the header; any other line is skipped. `byte_order` is the one
// of the machine that wrote the text.
std::vector<RouteEntry> ParseRouteTable(std::string_view text,
                                        std::endian byte_order = std::endian::native);

struct InterfaceRoute {
    std::string interface;
    uint32_t gateway = 0;  // host order
};

// Per interface, the default route through a gateway that is up, lowest metric first found.
std::vector<InterfaceRoute> DefaultRoutes(const std::vector<RouteEntry>& routes);

}  // namespace vorlisk
