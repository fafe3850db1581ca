// libFuzzer target for numbers read from texts: ReadLeadingInteger on any bytes, and the port
// texts of a device row, which must read back as the ports the reply carries.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "core/discovery/device_row.h"
#include "core/discovery/tests/reply_fixture.h"
#include "core/platform/leading_integer.h"
#include "core/webapi/device_target.h"

namespace {

uint32_t TakeU32(const uint8_t*& data, size_t& size) {
    uint32_t value = 0;
    for (int i = 0; i < 4 && size > 0; ++i, ++data, --size) value = value << 8 | *data;
    return value;
}

// The narrow and the wide reader agree on ASCII text.
void CheckReadersAgree(std::string_view bytes) {
    std::string narrow;
    std::wstring wide;
    for (char c : bytes) {
        narrow.push_back(static_cast<char>(c & 0x7F));
        wide.push_back(static_cast<wchar_t>(c & 0x7F));
    }
    if (vorlisk::ReadLeadingInteger(narrow) != vorlisk::ReadLeadingInteger(wide))
        __builtin_trap();
}

void CheckRowPorts(uint32_t http_port, uint32_t rtsp_port) {
    vorlisk::test::ReplyFields fields;
    fields.http_port = http_port;
    fields.rtsp_port = rtsp_port;
    const auto row = vorlisk::BuildDeviceRow(vorlisk::test::MakeReply(fields), 0, "UTF-8");
    if (!row)
        __builtin_trap();
    const auto target = vorlisk::TargetFromRow(row->texts[vorlisk::kColumnIp],
                                               row->texts[vorlisk::kColumnHttpPort]);
    if (target.port != static_cast<int32_t>(http_port) ||
        vorlisk::ReadLeadingInteger(row->texts[vorlisk::kColumnRtspPort]) !=
            static_cast<int32_t>(rtsp_port))
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    vorlisk::ReadLeadingInteger(text);
    CheckReadersAgree(text);
    const uint32_t http_port = TakeU32(data, size);
    const uint32_t rtsp_port = TakeU32(data, size);
    CheckRowPorts(http_port, rtsp_port);
    return 0;
}
