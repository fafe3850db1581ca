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

// Reads like atoi: leading blanks, an optional sign, digits up to the first other character,
// 0 without a number. Values beyond 32 bits are held at the nearest limit.
int32_t ReadPortText(std::wstring_view text);

// The row's IP text narrowed (device texts are ASCII here; anything else makes no host).
DeviceTarget TargetFromRow(std::wstring_view ip_text, std::wstring_view port_text);

}  // namespace vorlisk
