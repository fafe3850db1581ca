// SPDX-License-Identifier: MIT
#include "core/platform/name_lookup.h"

#include <cstring>
#include <memory>

#include "core/platform/system_sockets.h"

namespace vorlisk {
namespace {

// Lets unique_ptr release a resolver list with freeaddrinfo, which frees the whole chain, so early
// returns below need no clean-up.
struct AddressListDeleter {
    void operator()(addrinfo* list) const { ::freeaddrinfo(list); }
};
using AddressList = std::unique_ptr<addrinfo, AddressListDeleter>;

// Yields null both when the resolver is not ready and when the look-up fails, so callers test one
// thing. The readiness test comes first and, when false, getaddrinfo is not called.
AddressList Lookup(const std::string& host, const char* service, const addrinfo& hints) {
    addrinfo* list = nullptr;
    if (!system::ResolverReady(host) || ::getaddrinfo(host.c_str(), service, &hints, &list) != 0)
        return nullptr;
    return AddressList(list);
}

}  // namespace

std::optional<uint32_t> ResolveIpv4(const std::string& host) {
    addrinfo hints{};
    // Limits the results to IPv4, which is what makes copying the first entry as a sockaddr_in
    // below valid.
    hints.ai_family = AF_INET;
    AddressList list = Lookup(host, nullptr, hints);
    if (!list)
        return std::nullopt;
    sockaddr_in address{};
    std::memcpy(&address, list->ai_addr, sizeof address);
    return ntohl(address.sin_addr.s_addr);
}

std::optional<SocketAddress> ResolveStreamAddress(const std::string& host, int port) {
    // The resolver here would take 70000 as port 4464: a port no device can have resolves to
    // nothing.
    if (port < 0 || port > 65535)
        return std::nullopt;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    AddressList list = Lookup(host, std::to_string(port).c_str(), hints);
    // The size is checked before the copy below, which would otherwise overrun the fixed byte
    // array.
    if (!list || list->ai_addrlen > sizeof(SocketAddress::bytes) ||
        (list->ai_family != AF_INET && list->ai_family != AF_INET6))
        return std::nullopt;
    SocketAddress address;
    address.family = list->ai_family == AF_INET ? AddressFamily::kIpv4 : AddressFamily::kIpv6;
    address.size = static_cast<uint32_t>(list->ai_addrlen);
    std::memcpy(address.bytes.data(), list->ai_addr, list->ai_addrlen);
    return address;
}

}  // namespace vorlisk
