// SPDX-License-Identifier: MIT
#include "core/discovery/discovery_record.h"

#include <cstring>

#include "core/discovery/dotted_address.h"

namespace vorlisk {
namespace {

// Builds the request datagrams and reads the basics of replies. Both builders start from a zeroed
// record with magic and kind in place, then write addresses as dotted text into fixed fields, so a
// field left unwritten goes out as zeros. The magic is copied at its full 12 bytes, its closing
// NUL included.
RequestRecord EmptyRequest(Magic magic, RecordKind kind) {
    RequestRecord request{};
    std::memcpy(request.data(), magic == Magic::kA ? kMagicA : kMagicB, kMagicSize);
    request[kKindOffset] = kind;
    return request;
}

void PutAddress(RequestRecord& request, size_t offset, uint32_t address) {
    const std::string text = FormatDottedAddress(address);
    // The longest dotted text has 15 characters, so zeros always follow it within the 48-byte
    // field.
    std::memset(request.data() + offset, 0, kAddressFieldSize);
    std::memcpy(request.data() + offset, text.data(), text.size());
}

}  // namespace

RequestRecord BuildSearchRequest(Magic magic, uint32_t local_address) {
    RequestRecord request = EmptyRequest(magic, kKindSearch);
    PutAddress(request, kSearchLocalAddress, local_address);
    return request;
}

RequestRecord BuildModifyRequest(Magic magic, const ModifySettings& settings) {
    namespace f = modify_field;
    RequestRecord request = EmptyRequest(magic, kKindModify);
    // The last address field covers bytes 205 to 252, so the address writes below leave this byte
    // at 253 alone.
    request[f::kDhcp] = settings.dhcp ? 1 : 0;
    PutAddress(request, f::kOldIp, settings.old_ip);
    if (settings.write_static) {
        PutAddress(request, f::kNewIp, settings.new_ip);
        PutAddress(request, f::kMask, settings.mask);
        PutAddress(request, f::kGateway, settings.gateway);
        PutAddress(request, f::kDns, settings.dns);
    }
    return request;
}

bool IsAcceptedReply(const uint8_t* buffer, size_t received) {
    if (received < 1)
        return false;
    // The buffer must have 13 readable bytes whatever `received` says: 12 of magic, then the kind.
    const bool magic = std::memcmp(buffer, kMagicA, kMagicSize) == 0 ||
                       std::memcmp(buffer, kMagicB, kMagicSize) == 0;
    return magic && buffer[kKindOffset] == kKindReply;
}

uint32_t ReadNetworkU32(const uint8_t* bytes) {
    // Each byte is widened before its shift, which keeps a high first byte out of the sign bit of
    // int. The bytes 00 00 02 2A read as 554.
    return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 |
           uint32_t{bytes[3]};
}

}  // namespace vorlisk
