// SPDX-License-Identifier: MIT
#pragma once
// Host names and address texts turned into addresses by the system's resolver.
#include <cstdint>
#include <optional>
#include <string>

#include "core/platform/socket.h"

namespace vorlisk {

// The first IPv4 address of `host`, host order.
std::optional<uint32_t> ResolveIpv4(const std::string& host);
// The first stream address of `host` and `port` of any family; nullopt for a port beyond 65535.
std::optional<SocketAddress> ResolveStreamAddress(const std::string& host, int port);

}  // namespace vorlisk
