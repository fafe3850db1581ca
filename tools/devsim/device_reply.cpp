// SPDX-License-Identifier: MIT
#include "tools/devsim/device_reply.h"

#include <algorithm>
#include <cstring>

namespace vorlisk::devsim {
namespace {

// A field is filled up to its width; a text as long as the field has no NUL of its own.
void PutText(ReplyRecord& reply, size_t offset, size_t width, const std::string& text) {
    // A longer text is cut at the width; a shorter one leaves the bytes after it as they were,
    // zero in a new record.
    std::memcpy(reply.data() + offset, text.data(), std::min(width, text.size()));
}

// Writes the highest byte first: 8080 (0x1F90) becomes 00 00 1F 90.
void PutNetworkU32(ReplyRecord& reply, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) reply[offset + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

}  // namespace

ReplyRecord BuildDeviceReply(const SimDevice& device, Magic magic) {
    namespace f = reply_field;
    // Zeroed first, so short texts end in NUL and bytes that no line below sets go out as 0.
    ReplyRecord reply{};
    std::memcpy(reply.data(), magic == Magic::kA ? kMagicA : kMagicB, kMagicSize);
    reply[kKindOffset] = kKindReply;
    PutText(reply, f::kType, f::kMac - f::kType, device.type);
    std::copy(device.mac.begin(), device.mac.end(), reply.begin() + f::kMac);
    PutText(reply, f::kIp, f::kName - f::kIp, device.ip);
    // kNameEnd is the field's last byte, hence the + 1; the fields above end where the next one
    // starts.
    PutText(reply, f::kName, f::kNameEnd + 1 - f::kName, device.name);
    PutNetworkU32(reply, f::kHttpPort, device.http_port);
    PutNetworkU32(reply, f::kRtspPort, device.rtsp_port);
    reply[f::kChannels] = device.channels;
    reply[f::kFlag] = device.flag;
    reply[f::kDvsChannels] = device.dvs_channels;
    PutText(reply, f::kModel, f::kModelEnd + 1 - f::kModel, device.model);
    return reply;
}

}  // namespace vorlisk::devsim
