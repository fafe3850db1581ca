// SPDX-License-Identifier: MIT
#pragma once
// Builds device replies for tests, field by field.
#include <cstring>
#include <string>

#include "core/discovery/discovery_record.h"

namespace vorlisk::test {

// Turns a set of named fields into the raw reply record that a device would send. A test changes
// only the fields it cares about and passes the rest on with their defaults, which make a
// complete, valid reply.
struct ReplyFields {
    std::string type = "IPCAMERA";
    std::string ip = "192.168.1.10";
    std::string name = "Door";
    std::string model;
    uint32_t http_port = 80;
    uint32_t rtsp_port = 554;
    uint8_t mac[6] = {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e};
    uint8_t channels = 1;
    uint8_t flag = 0;
    uint8_t dvs_channels = 0;
    Magic magic = Magic::kA;
};

// Writes the highest byte first: 554 is 0x0000022A and becomes 00 00 02 2A.
inline void PutU32(ReplyRecord& r, size_t offset, uint32_t v) {
    for (int i = 0; i < 4; ++i) r[offset + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

inline ReplyRecord MakeReply(const ReplyFields& f) {
    namespace o = reply_field;
    // Starts from all zeros, so a text shorter than its field ends in a zero byte. The texts are
    // copied at full length, so callers must keep each within its field.
    ReplyRecord r{};
    std::memcpy(r.data(), f.magic == Magic::kA ? kMagicA : kMagicB, kMagicSize);
    r[kKindOffset] = kKindReply;
    std::memcpy(&r[o::kType], f.type.data(), f.type.size());
    std::memcpy(&r[o::kMac], f.mac, 6);
    std::memcpy(&r[o::kIp], f.ip.data(), f.ip.size());
    std::memcpy(&r[o::kName], f.name.data(), f.name.size());
    std::memcpy(&r[o::kModel], f.model.data(), f.model.size());
    PutU32(r, o::kHttpPort, f.http_port);
    PutU32(r, o::kRtspPort, f.rtsp_port);
    r[o::kChannels] = f.channels;
    r[o::kFlag] = f.flag;
    r[o::kDvsChannels] = f.dvs_channels;
    return r;
}

}  // namespace vorlisk::test
