#include "core/webapi/device_target.h"

#include <algorithm>
#include <cstdint>
#include <cwctype>
#include <limits>

namespace vorlisk {

int32_t ReadPortText(std::wstring_view text) {
    size_t i = 0;
    while (i < text.size() && std::iswspace(static_cast<wint_t>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-'))
        negative = text[i++] == L'-';
    int64_t value = 0;
    constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i)
        value = std::min(kLimit, value * 10 + (text[i] - L'0'));
    if (negative)
        return static_cast<int32_t>(-value);
    return static_cast<int32_t>(std::min<int64_t>(value, kLimit - 1));
}

DeviceTarget TargetFromRow(std::wstring_view ip_text, std::wstring_view port_text) {
    DeviceTarget target;
    for (wchar_t c : ip_text) {
        if (c <= 0 || c > 0x7E)
            return DeviceTarget{{}, ReadPortText(port_text)};
        target.host.push_back(static_cast<char>(c));
    }
    target.port = ReadPortText(port_text);
    return target;
}

}  // namespace vorlisk
