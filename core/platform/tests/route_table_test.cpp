// SPDX-License-Identifier: MIT
#include "core/platform/route_table.h"

#include <gtest/gtest.h>

namespace vorlisk {
namespace {

constexpr char kHeader[] =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

// A little-endian machine's table: 192.168.1.1 shows as 0101A8C0.
TEST(ParseRouteTable, ReadsAddressesInTheWritersByteOrder) {
    const std::string text = std::string(kHeader) +
                             "eth0\t00000000\t0101A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
                             "eth0\t0001A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n";
    const auto routes = ParseRouteTable(text, std::endian::little);
    // Stops here on a wrong count, since the checks below index both entries.
    ASSERT_EQ(routes.size(), 2u);
    EXPECT_EQ(routes[0].interface, "eth0");
    EXPECT_EQ(routes[0].gateway, 0xC0A80101u);
    EXPECT_EQ(routes[0].flags, 3u);
    EXPECT_EQ(routes[0].metric, 100u);
    EXPECT_EQ(routes[1].destination, 0xC0A80100u);
    EXPECT_EQ(routes[1].mask, 0xFFFFFF00u);

    // The same gateway as a big-endian machine prints it: C0A80101 is already in reading order.
    // This row also ends at the mask, so the three columns after it are optional.
    const auto big = ParseRouteTable(
        std::string(kHeader) + "eth0\t00000000\tC0A80101\t0003\t0\t0\t0\t00000000\n",
        std::endian::big);
    ASSERT_EQ(big.size(), 1u);
    EXPECT_EQ(big[0].gateway, 0xC0A80101u);
}

TEST(ParseRouteTable, SkipsTheHeaderAndMalformedLines) {
    // Each row but the empty one spoils a single field of an otherwise good row, so an empty
    // result can be put down to that field.
    const char* bad_lines[] = {
        "eth0\t00000000\t0101A8C0\t0003\t0\t0\t100\n",             // too few fields
        "eth0\t0000000\t0101A8C0\t0003\t0\t0\t100\t00000000\n",    // short address
        "eth0\t00000000\t0101A8CG\t0003\t0\t0\t100\t00000000\n",   // not hex
        "eth0\t00000000\t0101A8C0\t0003\t0\t0\t-1\t00000000\n",    // negative metric
        "eth0\t00000000\t0101A8C0\t0003\t0\t0\t100\t000000001\n",  // long mask
        "",
    };
    for (const char* line : bad_lines)
        EXPECT_TRUE(ParseRouteTable(std::string(kHeader) + line, std::endian::little).empty())
            << line;
    // The first line is the header whatever it holds.
    EXPECT_TRUE(ParseRouteTable("eth0\t00000000\t0101A8C0\t0003\t0\t0\t100\t00000000\n").empty());
    // A last line without its line end still counts.
    EXPECT_EQ(ParseRouteTable(
                  std::string(kHeader) + "eth0\t00000000\t0101A8C0\t0003\t0\t0\t100\t00000000",
                  std::endian::little)
                  .size(),
              1u);
}

TEST(DefaultRoutes, OnePerInterfaceThroughAGatewayThatIsUp) {
    struct Case {
        const char* what;
        std::vector<RouteEntry> routes;
        std::vector<std::pair<std::string, uint32_t>> expected;
    };
    // Entries list interface, destination, gateway, mask, flags and metric. Flag bit 1 means up
    // and bit 2 means through a gateway, so 3 passes while 2 and 1 alone do not.
    const Case cases[] = {
        {"a default route", {{"eth0", 0, 0x0A000001, 0, 3, 0}}, {{"eth0", 0x0A000001}}},
        {"down", {{"eth0", 0, 0x0A000001, 0, 2, 0}}, {}},
        {"no gateway flag", {{"eth0", 0, 0x0A000001, 0, 1, 0}}, {}},
        {"not the default", {{"eth0", 0x0A000000, 0x0A000001, 0xFF000000, 3, 0}}, {}},
        {"lowest metric wins",
         {{"eth0", 0, 0x0A000001, 0, 3, 200}, {"eth0", 0, 0x0A000002, 0, 3, 100}},
         {{"eth0", 0x0A000002}}},
        {"equal metrics: the first",
         {{"eth0", 0, 0x0A000001, 0, 3, 100}, {"eth0", 0, 0x0A000002, 0, 3, 100}},
         {{"eth0", 0x0A000001}}},
        {"two interfaces",
         {{"eth0", 0, 0x0A000001, 0, 3, 100}, {"eth1", 0, 0xC0A80101, 0, 3, 50}},
         {{"eth0", 0x0A000001}, {"eth1", 0xC0A80101}}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<std::string, uint32_t>> got;
        for (const InterfaceRoute& route : DefaultRoutes(c.routes))
            got.emplace_back(route.interface, route.gateway);
        // Compares order as well: eth0 with metric 100 stays ahead of eth1 with metric 50, so
        // metrics compete only within one interface.
        EXPECT_EQ(got, c.expected) << c.what;
    }
}

}  // namespace
}  // namespace vorlisk
