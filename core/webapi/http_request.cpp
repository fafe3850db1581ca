// SPDX-License-Identifier: MIT
#include "core/webapi/http_request.h"

#include <algorithm>

namespace vorlisk {

// Builds the GET text for a device and picks the TCP port to connect to. The two can differ:
// FormatHttpRequest prints the port as given, while ConnectionPort turns 0 or -1 into 80 and 65616
// into 80 by keeping the low 16 bits. Base64 serves the Authorization line.
uint16_t ConnectionPort(int32_t port) {
    return port > 80 ? static_cast<uint16_t>(port) : 80;
}

std::string Base64(std::string_view bytes) {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t count = std::min<size_t>(3, bytes.size() - i);
        uint32_t group = 0;
        for (size_t k = 0; k < 3; ++k)
            group = group << 8 | (k < count ? static_cast<unsigned char>(bytes[i + k]) : 0);
        // A group of `count` bytes gives count + 1 letters, then padding: "ab" becomes 0x616200,
        // giving "YWI" and one "=".
        for (size_t k = 0; k < 4; ++k)
            out.push_back(k <= count ? kAlphabet[(group >> (18 - 6 * k)) & 0x3F] : '=');
    }
    return out;
}

bool HttpUserIsSendable(std::string_view user) {
    return std::none_of(user.begin(), user.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

std::optional<std::string> FormatHttpRequest(std::string_view host, int32_t port,
                                             std::string_view path,
                                             const HttpCredentials& credentials) {
    std::string text;
    text.append("GET ").append(path).append(" HTTP/1.1\r\n");
    text.append("Accept: image/gif, image/jpeg, */*\r\n");
    text.append("Accept-Language: zh-cn\r\n");
    text.append("Accept-Encoding: gzip, deflate\r\n");
    text.append("Host: ").append(host).append(":").append(std::to_string(port)).append("\r\n");
    // Devices have always received the credentials in this line too; kept byte for byte.
    text.append("User-Agent: ")
        .append(credentials.user)
        .append(";")
        .append(credentials.password)
        .append(" \r\n");
    text.append("Connection: Keep-Alive\r\n");
    text.append("Authorization: Basic ")
        .append(Base64(credentials.user + ":" + credentials.password))
        .append("\r\n");
    // The empty line ends the header block; a GET has no body after it.
    text.append("\r\n");
    // Checked on the finished text, because the credentials count twice, once plain and once a
    // third longer in Base64.
    if (text.size() > kMaxRequestLength)
        return std::nullopt;
    return text;
}

}  // namespace vorlisk
