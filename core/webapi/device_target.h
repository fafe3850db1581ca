// SPDX-License-Identifier: MIT
#pragma once
// The device a web query goes to, taken from a device-list row's IP address and HTTP Port texts.
#include <cstdint>
#include <string>
#include <string_view>

namespace vorlisk {

struct DeviceTarget {
    std::string host;  // must be a dotted IPv4 address for anything to be sent
    int32_t port = 0;  // as the row reads; the client maps it to a connection port
};

// The row's port text read like atoi, and its IP text narrowed (device texts are ASCII here;
// anything else makes no host).
DeviceTarget TargetFromRow(std::wstring_view ip_text, std::wstring_view port_text);

}  // namespace vorlisk
