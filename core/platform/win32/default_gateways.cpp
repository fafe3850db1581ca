// SPDX-License-Identifier: MIT
#include "core/platform/default_gateways.h"

#include "core/platform/win32/adapter_list.h"

namespace vorlisk {

std::vector<DefaultGateway> DefaultGateways() {
    // Without GAA_FLAG_INCLUDE_GATEWAYS the gateway lists below would stay empty. The object must
    // outlive the loops, which walk nodes in its buffer.
    const win32::AdapterList adapters(GAA_FLAG_INCLUDE_GATEWAYS | GAA_FLAG_SKIP_ANYCAST |
                                      GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER);
    std::vector<DefaultGateway> gateways;
    for (auto* adapter = adapters.First(); adapter != nullptr; adapter = adapter->Next) {
        if (!win32::IsLocalAdapter(*adapter))
            continue;
        for (auto* gateway = adapter->FirstGatewayAddress; gateway != nullptr;
             gateway = gateway->Next) {
            const uint32_t address = win32::HostOrderIpv4(gateway->Address);
            // A gateway without a usable IPv4 address is passed over and the next one tried, so an
            // adapter adds one entry or none.
            if (address != 0) {
                gateways.push_back({adapter->IfIndex, address});
                break;  // the first is the one the adapter uses
            }
        }
    }
    // Empty both when the adapter query failed and when no adapter has a gateway.
    return gateways;
}

}  // namespace vorlisk
