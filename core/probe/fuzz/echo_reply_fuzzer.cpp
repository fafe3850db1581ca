// libFuzzer target for ICMP packets read from the probe's sockets, with and without IP header.
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/probe/echo_packet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> packet(data, size);
    vorlisk::IsEchoReply(packet, true, 1, 7);
    vorlisk::IsEchoReply(packet, false, 1, std::nullopt);
    return 0;
}
