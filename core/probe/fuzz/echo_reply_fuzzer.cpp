// SPDX-License-Identifier: MIT
// libFuzzer target for ICMP packets read from the probe's sockets, with and without IP header.
// Properties: a packet behind an IP header is judged as the same packet without it, and the
// request the probe builds carries a valid checksum and, answered, is recognised as its reply.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "core/probe/echo_packet.h"

namespace {

uint16_t Read16(std::span<const uint8_t> bytes, size_t offset) {
    return bytes.size() >= offset + 2
               ? static_cast<uint16_t>(bytes[offset] << 8 | bytes[offset + 1])
               : 0;
}

void CheckOwnRequest(uint16_t identifier, uint16_t sequence) {
    std::string packet = vorlisk::BuildEchoRequest(identifier, sequence);
    auto bytes = std::span(reinterpret_cast<const uint8_t*>(packet.data()), packet.size());
    if (vorlisk::InternetChecksum(bytes) != 0 ||
        vorlisk::IsEchoReply(bytes, false, sequence, std::nullopt))
        __builtin_trap();
    packet[0] = 0;  // the answer: type 0, the rest echoed
    std::string with_header(20, '\0');
    with_header[0] = 0x45;
    with_header += packet;
    auto framed =
        std::span(reinterpret_cast<const uint8_t*>(with_header.data()), with_header.size());
    if (!vorlisk::IsEchoReply(bytes, false, sequence, identifier) ||
        !vorlisk::IsEchoReply(framed, true, sequence, identifier) ||
        vorlisk::IsEchoReply(bytes, false, static_cast<uint16_t>(sequence + 1), identifier))
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> packet(data, size);
    const uint16_t sequence = Read16(packet, 6);
    const bool framed = vorlisk::IsEchoReply(packet, true, 1, 7);
    vorlisk::IsEchoReply(packet, false, sequence, std::nullopt);
    if (framed) {
        const size_t header = static_cast<size_t>(data[0] & 0x0F) * 4;
        if (!vorlisk::IsEchoReply(packet.subspan(header), false, 1, 7))
            __builtin_trap();
    }
    CheckOwnRequest(Read16(packet, 0), Read16(packet, 2));
    return 0;
}
