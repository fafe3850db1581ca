// SPDX-License-Identifier: MIT
#include "core/webapi/device_target.h"

#include "core/common/leading_integer.h"

namespace vorlisk {

// Narrows the IP text one character at a time; the first one outside 1 to 0x7E discards the whole
// host, while the port is read either way.
DeviceTarget TargetFromRow(std::wstring_view ip_text, std::wstring_view port_text) {
    DeviceTarget target;
    for (wchar_t c : ip_text) {
        if (c <= 0 || c > 0x7E)
            return DeviceTarget{{}, ReadLeadingInteger(port_text)};
        target.host.push_back(static_cast<char>(c));
    }
    target.port = ReadLeadingInteger(port_text);
    return target;
}

}  // namespace vorlisk
