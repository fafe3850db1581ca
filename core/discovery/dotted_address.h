// SPDX-License-Identifier: MIT
#pragma once
// Dotted IPv4 text and host-order addresses (first octet in the most significant byte).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorlisk {

// "%d.%d.%d.%d", most significant byte first.
std::string FormatDottedAddress(uint32_t address);

// Lenient: never fails; each part is read like atoi and cut to 8 bits ("10.0.0.300" -> 10.0.0.44).
uint32_t ParseDottedAddress(std::wstring_view text);
uint32_t ParseDottedAddress(std::string_view text);

// Strict: exactly four decimal octets 0-255; for texts that name a host or go into a URL.
std::optional<uint32_t> ParseStrictDottedAddress(std::string_view text);

// The address a device's own stack takes an IP text for: four decimal parts 0-255 (leading
// zeros read as decimal), blanks around them and one trailing non-digit allowed. Only to tell
// which addresses are taken: such a text still names no host.
std::optional<uint32_t> ParseNamedAddress(std::wstring_view text);
std::optional<uint32_t> ParseNamedAddress(std::string_view text);

}  // namespace vorlisk
