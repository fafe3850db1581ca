// SPDX-License-Identifier: MIT
#pragma once
// The one request form the device web servers are known to accept, and the port rule.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorlisk {

struct HttpCredentials {
    std::string user;
    std::string password;
};

// The request text must fit the 1024-byte buffer it was always built in, terminator included.
constexpr size_t kMaxRequestLength = 1023;

// Ports of 80 or less, and those that wrap to it, connect to 80; only the low 16 bits count.
uint16_t ConnectionPort(int32_t port);

// RFC 4648 Base64 with "=" padding.
std::string Base64(std::string_view bytes);

// False when `user` holds a control character (CR, LF, tab, DEL, ...): the user name goes into
// two header lines, and such a byte would end or split one.
bool HttpUserIsSendable(std::string_view user);

// The nine request lines; the Host line carries `port` as passed, not the connection port.
// Nullopt when the text would not fit kMaxRequestLength.
std::optional<std::string> FormatHttpRequest(std::string_view host, int32_t port,
                                             std::string_view path,
                                             const HttpCredentials& credentials);

}  // namespace vorlisk
