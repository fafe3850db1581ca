// SPDX-License-Identifier: MIT
#include "core/platform/local_addresses.h"

#include "core/platform/win32/adapter_list.h"

namespace vorlisk {
namespace {

// 24 gives 0xFFFFFF00: all ones shifted left by 8. Zero is handled apart because shifting a 32-bit
// value by 32 is undefined; lengths above 32 must not be passed.
uint32_t Netmask(UINT8 prefix_length) {
    return prefix_length == 0 ? 0 : ~uint32_t{0} << (32 - prefix_length);
}

}  // namespace

std::vector<LocalIpv4Network> LocalIpv4Networks() {
    const win32::AdapterList adapters(GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST |
                                      GAA_FLAG_SKIP_DNS_SERVER);
    std::vector<LocalIpv4Network> networks;
    for (auto* adapter = adapters.First(); adapter != nullptr; adapter = adapter->Next) {
        if (!win32::IsLocalAdapter(*adapter))
            continue;
        // An adapter can hold several addresses, and each becomes its own network entry with the
        // same interface index.
        for (auto* unicast = adapter->FirstUnicastAddress; unicast != nullptr;
             unicast = unicast->Next) {
            const uint32_t address = win32::HostOrderIpv4(unicast->Address);
            if (address != 0)
                networks.push_back(
                    {address, Netmask(unicast->OnLinkPrefixLength), adapter->IfIndex});
        }
    }
    return networks;
}

}  // namespace vorlisk
