// SPDX-License-Identifier: MIT
#include "core/probe/echo_packet.h"

namespace vorlisk {
namespace {

// Builds the ICMP echo request a probe sends and recognises the reply to it. Both sides use the
// same header layout: type at byte 0, code at 1, checksum at 2, identifier at 4 and sequence at 6,
// in big-endian order.
constexpr uint8_t kEchoRequestType = 8;
constexpr uint8_t kEchoReplyType = 0;

uint16_t ReadBigEndian16(std::span<const uint8_t> bytes, size_t offset) {
    return static_cast<uint16_t>(bytes[offset] << 8 | bytes[offset + 1]);
}

void WriteBigEndian16(std::string& bytes, size_t offset, uint16_t value) {
    bytes[offset] = static_cast<char>(value >> 8);
    bytes[offset + 1] = static_cast<char>(value & 0xFF);
}

}  // namespace

uint16_t InternetChecksum(std::span<const uint8_t> bytes) {
    uint32_t sum = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) sum += ReadBigEndian16(bytes, i);
    // An odd last byte counts as the high half of a word padded with zero.
    if (bytes.size() % 2)
        sum += static_cast<uint32_t>(bytes.back()) << 8;
    while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<uint16_t>(~sum);
}

std::string BuildEchoRequest(uint16_t identifier, uint16_t sequence) {
    std::string packet(kEchoHeaderSize, '\0');
    packet[0] = static_cast<char>(kEchoRequestType);
    WriteBigEndian16(packet, 4, identifier);
    WriteBigEndian16(packet, 6, sequence);
    packet.append(kEchoData, kEchoDataSize);
    const auto* bytes = reinterpret_cast<const uint8_t*>(packet.data());
    // The checksum goes in last, computed while its own field is still zero. Identifier 1 and
    // sequence 2 sum to 0x22ED2, which folds to 0x2ED4 and is stored as 0xD12B.
    WriteBigEndian16(packet, 2, InternetChecksum({bytes, packet.size()}));
    return packet;
}

bool IsEchoReply(std::span<const uint8_t> packet, bool with_ip_header, uint16_t sequence,
                 std::optional<uint16_t> identifier) {
    if (with_ip_header) {
        if (packet.empty())
            return false;
        // The low four bits hold the header length in 32-bit words: 0x45 gives 5 * 4 = 20 bytes,
        // the smallest IPv4 header.
        const size_t ip_header = static_cast<size_t>(packet[0] & 0x0F) * 4;
        if (ip_header < 20 || packet.size() < ip_header)
            return false;
        packet = packet.subspan(ip_header);
    }
    if (packet.size() < kEchoHeaderSize || packet[0] != kEchoReplyType || packet[1] != 0)
        return false;
    if (identifier && ReadBigEndian16(packet, 4) != *identifier)
        return false;
    return ReadBigEndian16(packet, 6) == sequence;
}

}  // namespace vorlisk
