// SPDX-License-Identifier: MIT
#pragma once
// ICMP echo request and reply bytes: the probe's one request and how a reply is recognised.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace vorlisk {

// "Data Buffer" and its NUL.
inline constexpr char kEchoData[] = "Data Buffer";
inline constexpr size_t kEchoDataSize = sizeof kEchoData;  // 12
inline constexpr size_t kEchoHeaderSize = 8;

// Type 8, code 0, with checksum; `identifier` is replaced by the kernel on datagram sockets.
std::string BuildEchoRequest(uint16_t identifier, uint16_t sequence);

// True for an echo reply (type 0) to `sequence` (and `identifier`, when given). `packet`
// starts at the ICMP header; `with_ip_header` skips an IPv4 header first (raw sockets).
bool IsEchoReply(std::span<const uint8_t> packet, bool with_ip_header, uint16_t sequence,
                 std::optional<uint16_t> identifier);

uint16_t InternetChecksum(std::span<const uint8_t> bytes);

}  // namespace vorlisk
