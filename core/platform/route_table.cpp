// SPDX-License-Identifier: MIT
#include "core/platform/route_table.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace vorlisk {
namespace {

// Turns the text of the kernel's route table into entries and picks default gateways from them.
// ParseRouteTable walks the text line by line, splits each line into fields and converts the
// numbers, dropping the line when a conversion fails. DefaultRoutes then filters those entries and
// keeps one gateway per interface.
constexpr uint32_t kRouteUp = 0x1;
constexpr uint32_t kRouteGateway = 0x2;

// Iface, Destination, Gateway, Flags, RefCnt, Use, Metric, Mask: the fields read.
constexpr size_t kFieldsRead = 8;

std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t at = 0;
    while (at < line.size()) {
        const size_t start = line.find_first_not_of(" \t\r", at);
        if (start == std::string_view::npos)
            break;
        const size_t end = std::min(line.find_first_of(" \t\r", start), line.size());
        fields.push_back(line.substr(start, end - start));
        at = end;
    }
    return fields;
}

// Succeeds only when the whole text is one number that fits 32 bits: "12x", an empty text and an
// overflow all fail.
bool ReadNumber(std::string_view text, int base, uint32_t& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out, base);
    return !text.empty() && ec == std::errc() && ptr == end;
}

uint32_t ByteSwapped(uint32_t value) {
    return (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
}

bool ReadAddress(std::string_view text, std::endian byte_order, uint32_t& out) {
    if (text.size() != 8 || !ReadNumber(text, 16, out))
        return false;
    // The text shows the address's bytes as this machine holds them in memory.
    if (byte_order == std::endian::little)
        out = ByteSwapped(out);
    return true;
}

}  // namespace

std::vector<RouteEntry> ParseRouteTable(std::string_view text, std::endian byte_order) {
    std::vector<RouteEntry> routes;
    bool header = true;
    while (!text.empty()) {
        const size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        // When the last line has no newline, end + 1 is one past the size, and remove_prefix must
        // not be given more than the text holds.
        text.remove_prefix(std::min(end + 1, text.size()));
        if (std::exchange(header, false))
            continue;
        const std::vector<std::string_view> fields = Fields(line);
        RouteEntry route;
        if (fields.size() < kFieldsRead || !ReadAddress(fields[1], byte_order, route.destination) ||
            !ReadAddress(fields[2], byte_order, route.gateway) ||
            !ReadNumber(fields[3], 16, route.flags) || !ReadNumber(fields[6], 10, route.metric) ||
            !ReadAddress(fields[7], byte_order, route.mask))
            continue;
        route.interface = std::string(fields[0]);
        routes.push_back(std::move(route));
    }
    return routes;
}

std::vector<InterfaceRoute> DefaultRoutes(const std::vector<RouteEntry>& routes) {
    std::vector<InterfaceRoute> found;
    std::vector<uint32_t> metrics;
    for (const RouteEntry& route : routes) {
        const bool usable =
            (route.flags & (kRouteUp | kRouteGateway)) == (kRouteUp | kRouteGateway);
        if (!usable || route.destination != 0 || route.mask != 0 || route.gateway == 0)
            continue;
        auto it = std::find_if(found.begin(), found.end(), [&](const InterfaceRoute& known) {
            return known.interface == route.interface;
        });
        if (it == found.end()) {
            found.push_back({route.interface, route.gateway});
            // Kept index for index with `found`, so a known interface's best metric is looked up
            // by its position.
            metrics.push_back(route.metric);
        } else if (const size_t i = static_cast<size_t>(it - found.begin());
                   route.metric < metrics[i]) {
            // Only a strictly lower metric gets here: of 100, 50 and 50 the second route stays.
            it->gateway = route.gateway;
            metrics[i] = route.metric;
        }
    }
    return found;
}

}  // namespace vorlisk
