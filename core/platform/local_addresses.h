#pragma once
// The machine's own IPv4 addresses, as the interface socket set needs them.
#include <cstdint>
#include <vector>

namespace vorlisk {

// Every up, non-loopback IPv4 address in the order the system enumerates them, host order.
std::vector<uint32_t> LocalIpv4Addresses();

}  // namespace vorlisk
