// SPDX-License-Identifier: MIT
#include "tools/devsim/discovery_request.h"

#include <cstring>

namespace vorlisk::devsim {
namespace {

// A text field up to its first NUL, at most a field's size.
std::string Field(std::span<const uint8_t> datagram, size_t offset) {
    // Reads at a fixed offset without checking it, so the datagram must already have passed the
    // size check in ParseDiscoveryRequest.
    const char* start = reinterpret_cast<const char*>(datagram.data() + offset);
    // strnlen stops at the field's end, so text that fills the field without a NUL comes back
    // whole.
    return std::string(start, strnlen(start, kAddressFieldSize));
}

std::optional<Magic> ReadMagic(std::span<const uint8_t> datagram) {
    if (std::memcmp(datagram.data(), kMagicA, kMagicSize) == 0)
        return Magic::kA;
    if (std::memcmp(datagram.data(), kMagicB, kMagicSize) == 0)
        return Magic::kB;
    return std::nullopt;
}

}  // namespace

std::optional<DiscoveryRequest> ParseDiscoveryRequest(std::span<const uint8_t> datagram) {
    // The size is checked first because ReadMagic and every offset below read the bytes without a
    // check of their own.
    if (datagram.size() != kRequestSize)
        return std::nullopt;
    const auto magic = ReadMagic(datagram);
    const uint8_t kind = datagram[kKindOffset];
    if (!magic || (kind != kKindSearch && kind != kKindModify))
        return std::nullopt;
    DiscoveryRequest request;
    request.magic = *magic;
    request.modify = kind == kKindModify;
    // A search leaves `change` at its defaults: empty texts and DHCP off.
    if (!request.modify) {
        request.search_field = Field(datagram, kSearchLocalAddress);
        return request;
    }
    namespace f = modify_field;
    // Texts are copied as sent, not checked as addresses. Any nonzero DHCP byte, 1 or 255 alike,
    // turns DHCP on.
    request.change = {Field(datagram, f::kOldIp), Field(datagram, f::kNewIp),
                      Field(datagram, f::kMask),  Field(datagram, f::kGateway),
                      Field(datagram, f::kDns),   datagram[f::kDhcp] != 0};
    return request;
}

}  // namespace vorlisk::devsim
