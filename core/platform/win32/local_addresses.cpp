// SPDX-License-Identifier: MIT
#include "core/platform/local_addresses.h"

// Winsock 2 first: the IP helper header needs it.
#include "core/platform/win32/winsock.h"

#include <iphlpapi.h>

#include <vector>

namespace vorlisk {
namespace {

// The adapter list, grown until it fits (adapters may appear between the calls).
std::vector<unsigned char> AdapterList() {
    ULONG size = 16 * 1024;
    std::vector<unsigned char> buffer;
    for (int attempt = 0; attempt < 4; ++attempt) {
        buffer.resize(size);
        const ULONG rc = ::GetAdaptersAddresses(
            AF_INET, GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER,
            nullptr, reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()), &size);
        if (rc == NO_ERROR)
            return buffer;
        if (rc != ERROR_BUFFER_OVERFLOW)
            break;
    }
    return {};
}

uint32_t Netmask(UINT8 prefix_length) {
    return prefix_length == 0 ? 0 : ~uint32_t{0} << (32 - prefix_length);
}

}  // namespace

std::vector<LocalIpv4Network> LocalIpv4Networks() {
    std::vector<unsigned char> buffer = AdapterList();
    std::vector<LocalIpv4Network> networks;
    if (buffer.empty())
        return networks;
    for (auto* adapter = reinterpret_cast<const IP_ADAPTER_ADDRESSES*>(buffer.data());
         adapter != nullptr; adapter = adapter->Next) {
        if (adapter->OperStatus != IfOperStatusUp || adapter->IfType == IF_TYPE_SOFTWARE_LOOPBACK)
            continue;
        for (auto* unicast = adapter->FirstUnicastAddress; unicast != nullptr;
             unicast = unicast->Next) {
            const sockaddr* address = unicast->Address.lpSockaddr;
            if (address == nullptr || address->sa_family != AF_INET)
                continue;
            const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(address);
            networks.push_back(
                {ntohl(ipv4->sin_addr.s_addr), Netmask(unicast->OnLinkPrefixLength)});
        }
    }
    return networks;
}

}  // namespace vorlisk
