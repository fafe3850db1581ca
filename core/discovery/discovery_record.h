// SPDX-License-Identifier: MIT
#pragma once
// Byte layout of the three discovery datagrams (search request, device reply, modify request),
// their builders and the test by which a received reply is accepted.
#include <array>
#include <cstddef>
#include <cstdint>

namespace vorlisk {

constexpr uint16_t kDiscoveryPort = 6789;
constexpr uint32_t kMulticastGroup = 0xE06F6F01;  // 224.111.111.1
constexpr uint32_t kLimitedBroadcast = 0xFFFFFFFF;

constexpr size_t kRequestSize = 256;
constexpr size_t kReplySize = 336;
constexpr size_t kMagicSize = 12;

using RequestRecord = std::array<uint8_t, kRequestSize>;
using ReplyRecord = std::array<uint8_t, kReplySize>;

enum class Magic { kA, kB };
inline constexpr char kMagicA[kMagicSize] = "kestrelwave";
inline constexpr char kMagicB[kMagicSize] = "search.....";

enum RecordKind : uint8_t { kKindReply = 1, kKindSearch = 2, kKindModify = 3 };

constexpr size_t kKindOffset = 12;
constexpr size_t kAddressFieldSize = 48;

// Search request: the sender's own address text.
constexpr size_t kSearchLocalAddress = 13;

// Modify request fields.
namespace modify_field {
constexpr size_t kOldIp = 13;
constexpr size_t kNewIp = 61;
constexpr size_t kMask = 109;
constexpr size_t kGateway = 157;
constexpr size_t kDns = 205;
constexpr size_t kDhcp = 253;
}  // namespace modify_field

// Device reply fields, and the bytes that end its texts.
namespace reply_field {
constexpr size_t kType = 13;
constexpr size_t kTypeEnd = 22;
constexpr size_t kMac = 23;
constexpr size_t kMacSize = 6;
constexpr size_t kIp = 60;
constexpr size_t kIpEnd = 89;
constexpr size_t kName = 90;
constexpr size_t kNameEnd = 153;
constexpr size_t kHttpPort = 156;
constexpr size_t kRtspPort = 160;
constexpr size_t kChannels = 164;
constexpr size_t kFlag = 165;
constexpr size_t kDvsChannels = 166;
constexpr size_t kModel = 175;
constexpr size_t kModelEnd = 206;
}  // namespace reply_field

struct ModifySettings {
    uint32_t old_ip = 0;
    uint32_t new_ip = 0;
    uint32_t mask = 0;
    uint32_t gateway = 0;
    uint32_t dns = 0;
    bool dhcp = false;
    // The four static fields go out only while the new address is editable (DHCP off).
    bool write_static = true;
};

RequestRecord BuildSearchRequest(Magic magic, uint32_t local_address);
RequestRecord BuildModifyRequest(Magic magic, const ModifySettings& settings);

// True for a device reply: at least one byte, either magic with its NUL, kind byte 1.
bool IsAcceptedReply(const uint8_t* buffer, size_t received);

// Reads a 32-bit network-order number of a record.
uint32_t ReadNetworkU32(const uint8_t* bytes);

}  // namespace vorlisk
