// SPDX-License-Identifier: MIT
#include "core/discovery/device_row.h"

#include <charconv>
#include <cstring>

#include "core/platform/text_codec.h"

namespace vorlisk {
namespace {

// Turns a raw device reply into the texts and tag of a list row. BuildDeviceRow classifies the
// reply first and gives up on an unknown type, then reads ports and MAC, writes end bytes into its
// own copy and only then decodes the texts. The smaller readers take the untouched record, so a
// caller can get the address key, class or MAC without building a row.
constexpr size_t kNameCapacity = 127;

// The text at `offset` up to its first NUL, read no further than `end`.
std::string_view TextAt(const ReplyRecord& reply, size_t offset, size_t end = kReplySize) {
    const char* start = reinterpret_cast<const char*>(reply.data() + offset);
    // The view points into the reply, so the record must outlive it. `offset` must not exceed
    // `end`, because the unsigned difference would wrap.
    return std::string_view(start, strnlen(start, end - offset));
}

std::wstring Wide(std::string_view text, const std::string& encoding) {
    return DecodeToWide(text, encoding).value_or(std::wstring());
}

// Without the wide formatted output that std::to_wstring goes through: five numbers a row.
std::wstring Decimal(long long value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return std::wstring(digits, end);
}

}  // namespace

std::optional<DeviceClass> ClassifyDeviceType(std::string_view type_text) {
    static constexpr std::pair<std::string_view, DeviceClass> kClasses[] = {
        {"DVS", DeviceClass::kDvs},
        {"IPCAMERA", DeviceClass::kIpCamera},
        {"DECODER", DeviceClass::kDecoder},
        {"NVR", DeviceClass::kNvr},
    };
    // Case-sensitive substring search in table order: a text holding both DVS and NVR is kDvs, and
    // an empty text matches nothing.
    for (const auto& [word, device_class] : kClasses)
        if (type_text.find(word) != std::string_view::npos)
            return device_class;
    return std::nullopt;
}

uint32_t RowTag(uint32_t rtsp_port, DeviceClass device_class, uint8_t channel_byte) {
    // Port 554, kDvs and channel byte 4 give 0x22A00 | 0x10 | 0x4 = 0x22A14.
    return rtsp_port << 8 | static_cast<uint32_t>(device_class) << 4 | channel_byte;
}

std::optional<DeviceClass> ReplyDeviceClass(const ReplyRecord& reply) {
    return ClassifyDeviceType(TextAt(reply, reply_field::kType));
}

std::wstring ReplyIpText(const ReplyRecord& reply, const std::string& encoding) {
    // The limit matches the NUL that BuildDeviceRow writes at kIpEnd, so key and shown text agree.
    return Wide(TextAt(reply, reply_field::kIp, reply_field::kIpEnd), encoding);
}

uint64_t ReplyMac(const ReplyRecord& reply) {
    uint64_t mac = 0;
    for (size_t i = 0; i < reply_field::kMacSize; ++i)
        mac = mac << 8 | reply[reply_field::kMac + i];
    return mac;
}

std::wstring MacText(uint64_t mac) {
    static constexpr wchar_t kHex[] = L"0123456789ABCDEF";
    // Twelve digits and five colons; the loop overwrites only the digit places.
    std::wstring text(17, L':');  // "%02X:%02X:%02X:%02X:%02X:%02X"
    for (int i = 0; i < 6; ++i) {
        const unsigned byte = mac >> (40 - 8 * i) & 0xFF;
        text[3 * i] = kHex[byte >> 4];
        text[3 * i + 1] = kHex[byte & 0xF];
    }
    return text;
}

std::optional<DeviceRow> BuildDeviceRow(ReplyRecord reply, size_t row_count,
                                        const std::string& encoding) {
    namespace f = reply_field;
    // Runs before the end bytes are written, so the type text is read to its first NUL even beyond
    // kTypeEnd.
    const auto device_class = ReplyDeviceClass(reply);
    if (!device_class)
        return std::nullopt;

    DeviceRow row;
    const uint32_t http_port = ReadNetworkU32(reply.data() + f::kHttpPort);
    const uint32_t rtsp_port = ReadNetworkU32(reply.data() + f::kRtspPort);
    row.texts[kColumnIndex] = Decimal(static_cast<long long>(row_count) + 1);
    // Shown as the signed 32-bit numbers they are on the wire.
    row.texts[kColumnHttpPort] = Decimal(static_cast<int32_t>(http_port));
    row.texts[kColumnRtspPort] = Decimal(static_cast<int32_t>(rtsp_port));
    row.texts[kColumnMac] = MacText(ReplyMac(reply));
    // The name is passed on as a bare pointer and the model is read without a limit, so these NULs
    // are what stop them at their fields.
    for (size_t end : {f::kModelEnd, f::kTypeEnd, f::kNameEnd, f::kIpEnd}) reply[end] = 0;

    wchar_t name[kNameCapacity + 1] = {};
    // A failed conversion leaves the name column empty; the row is still built.
    if (ConvertToWide(name, kNameCapacity, reinterpret_cast<const char*>(&reply[f::kName]),
                      encoding))
        row.texts[kColumnName] = name;
    row.texts[kColumnChannels] = Decimal(reply[f::kChannels]);
    row.texts[kColumnFlag] = Decimal(reply[f::kFlag]);
    row.texts[kColumnModel] =
        Wide(TextAt(reply, f::kType), encoding) + L" " + Wide(TextAt(reply, f::kModel), encoding);
    row.texts[kColumnIp] = ReplyIpText(reply, encoding);

    const uint8_t channel_byte = *device_class == DeviceClass::kDvs ? reply[f::kDvsChannels] : 0;
    row.tag = RowTag(rtsp_port, *device_class, channel_byte);
    return row;
}

}  // namespace vorlisk
