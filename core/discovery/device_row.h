#pragma once
// What a device reply shows as a row of the device list: its class, nine texts and row tag.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/discovery/discovery_record.h"

namespace vorlisk {

enum DeviceColumn {
    kColumnIndex,
    kColumnModel,
    kColumnName,
    kColumnIp,
    kColumnHttpPort,
    kColumnRtspPort,
    kColumnMac,
    kColumnChannels,
    kColumnFlag,
    kColumnCount
};

enum class DeviceClass : uint8_t { kDvs = 1, kIpCamera = 3, kDecoder = 4, kNvr = 5 };

struct DeviceRow {
    std::array<std::wstring, kColumnCount> texts;
    uint32_t tag = 0;
};

// First matching word of DVS, IPCAMERA, DECODER, NVR; nullopt for any other type.
std::optional<DeviceClass> ClassifyDeviceType(std::string_view type_text);

// RTSP port << 8 | class << 4 | channel byte, in 32-bit arithmetic.
uint32_t RowTag(uint32_t rtsp_port, DeviceClass device_class, uint8_t channel_byte);

// The reply's IP address text, the key by which duplicates are found.
std::wstring ReplyIpText(const ReplyRecord& reply, const std::string& encoding = {});

// The row for a reply offered to a list of `row_count` rows; nullopt when its type is unknown.
// `encoding` is the devices' 8-bit character set (empty: the locale's).
std::optional<DeviceRow> BuildDeviceRow(ReplyRecord reply, size_t row_count,
                                        const std::string& encoding = {});

}  // namespace vorlisk
