// SPDX-License-Identifier: MIT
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

// The class of a reply's type text (read up to its first NUL); nullopt for an unknown type.
std::optional<DeviceClass> ReplyDeviceClass(const ReplyRecord& reply);

// RTSP port << 8 | class << 4 | channel byte, in 32-bit arithmetic.
uint32_t RowTag(uint32_t rtsp_port, DeviceClass device_class, uint8_t channel_byte);

// The reply's IP address text as its row shows it (read no further than the field's end): the
// key by which duplicates are found.
std::wstring ReplyIpText(const ReplyRecord& reply, const std::string& encoding = {});

// The reply's MAC bytes as one 48-bit number, first byte highest.
uint64_t ReplyMac(const ReplyRecord& reply);

// A 48-bit MAC as the MAC column shows it.
std::wstring MacText(uint64_t mac);

// The row for a reply offered to a list of `row_count` rows; nullopt when its type is unknown.
// `encoding` is the devices' 8-bit character set (empty: the locale's).
std::optional<DeviceRow> BuildDeviceRow(ReplyRecord reply, size_t row_count,
                                        const std::string& encoding = {});

}  // namespace vorlisk
