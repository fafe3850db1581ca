/*
 * Walks one getifaddrs list and returns, in host order, the IPv4 addresses of interfaces that are
 * up and not loopback; a failed query gives an empty list.
 */
#include "core/platform/local_addresses.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <memory>

namespace vorlisk {

std::vector<uint32_t> LocalIpv4Addresses() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return {};
    std::unique_ptr<ifaddrs, decltype(&::freeifaddrs)> owner(list, &::freeifaddrs);

    std::vector<uint32_t> addresses;
    for (const ifaddrs* it = list; it != nullptr; it = it->ifa_next) {
        // An entry may have no address, so null is tested before the family.
        if (it->ifa_addr == nullptr || it->ifa_addr->sa_family != AF_INET)
            continue;
        if (!(it->ifa_flags & IFF_UP) || (it->ifa_flags & IFF_LOOPBACK))
            continue;
        const auto* in = reinterpret_cast<const sockaddr_in*>(it->ifa_addr);
        addresses.push_back(ntohl(in->sin_addr.s_addr));
    }
    return addresses;
}

}  // namespace vorlisk
