// libFuzzer target for everything that reads discovery bytes and address texts from outside:
// the reply acceptance test, the device row builder and the address parsers.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "core/discovery/device_row.h"
#include "core/discovery/dotted_address.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vorlisk;
    ReplyRecord reply{};
    std::memcpy(reply.data(), data, size < reply.size() ? size : reply.size());
    reply[reply_field::kModel] = 0;  // as the receiver leaves every accepted reply
    if (IsAcceptedReply(reply.data(), size)) {
        ReplyIpText(reply, "UTF-8");
        BuildDeviceRow(reply, size, "GB18030");
    }
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ParseDottedAddress(text);
    ParseStrictDottedAddress(text);
    return 0;
}
