// SPDX-License-Identifier: MIT
#include "core/platform/local_addresses.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <memory>
#include <string>

namespace vorlisk {
namespace {

// An address label ("eth0:1") names its device before the colon.
uint32_t InterfaceIndex(const char* name) {
    std::string device(name == nullptr ? "" : name);
    // Without a colon, find returns npos and substr keeps the whole name.
    device = device.substr(0, device.find(':'));
    return ::if_nametoindex(device.c_str());
}

// A missing or non-IPv4 address gives 0, so an interface without a netmask is listed with mask 0.
uint32_t HostOrder(const sockaddr* address) {
    if (address == nullptr || address->sa_family != AF_INET)
        return 0;
    return ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr);
}

}  // namespace

std::vector<LocalIpv4Network> LocalIpv4Networks() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return {};
    // Frees the whole list on each way out, also when push_back throws.
    std::unique_ptr<ifaddrs, decltype(&::freeifaddrs)> owner(list, &::freeifaddrs);

    std::vector<LocalIpv4Network> networks;
    for (const ifaddrs* it = list; it != nullptr; it = it->ifa_next) {
        // getifaddrs gives one entry per address, and an entry may have none, so the null test has
        // to come before the family is read.
        if (it->ifa_addr == nullptr || it->ifa_addr->sa_family != AF_INET)
            continue;
        // Interfaces that are down and loopback ones are left out.
        if (!(it->ifa_flags & IFF_UP) || (it->ifa_flags & IFF_LOOPBACK))
            continue;
        networks.push_back(
            {HostOrder(it->ifa_addr), HostOrder(it->ifa_netmask), InterfaceIndex(it->ifa_name)});
    }
    return networks;
}

}  // namespace vorlisk
