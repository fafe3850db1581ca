// SPDX-License-Identifier: MIT
#pragma once
// The address a device's web page opens at, from the row's IP address and HTTP Port texts.
#include <optional>
#include <string>
#include <string_view>

namespace vorlisk {

// "http://IP:PORT" with the texts as the row shows them; nullopt (nothing opens) when the IP
// text is not a dotted IPv4 address or the port text is not a number from 1 to 65535.
std::optional<std::string> WebPageAddress(std::wstring_view ip_text, std::wstring_view port_text);

}  // namespace vorlisk
