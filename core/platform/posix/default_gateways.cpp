// SPDX-License-Identifier: MIT
#include "core/platform/default_gateways.h"

#include <net/if.h>

#include <fstream>
#include <sstream>

#include "core/platform/route_table.h"

namespace vorlisk {

// Reads the kernel's IPv4 route table from /proc/net/route, picks its default routes and pairs
// each gateway with its interface's index. An unreadable table gives an empty list.
std::vector<DefaultGateway> DefaultGateways() {
    std::ifstream file("/proc/net/route");
    if (!file)
        return {};
    std::ostringstream text;
    text << file.rdbuf();
    std::vector<DefaultGateway> gateways;
    // An interface that has gone since the table was read gets index 0 and is left out.
    for (const InterfaceRoute& route : DefaultRoutes(ParseRouteTable(text.str())))
        if (const uint32_t index = ::if_nametoindex(route.interface.c_str()); index != 0)
            gateways.push_back({index, route.gateway});
    return gateways;
}

}  // namespace vorlisk
