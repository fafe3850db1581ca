// SPDX-License-Identifier: MIT
// libFuzzer target for numbers and addresses read from row texts: ReadLeadingInteger on any
// bytes; the port texts of a device row, which must read back as the ports the reply carries;
// and the web page and query target, which open only a dotted IPv4 text and a port number.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "core/common/leading_integer.h"
#include "core/discovery/device_row.h"
#include "core/discovery/dotted_address.h"
#include "core/discovery/tests/reply_fixture.h"
#include "core/platform/text_codec.h"
#include "core/webapi/device_target.h"
#include "core/webapi/web_page.h"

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

void CheckRowPorts(uint32_t http_port, uint32_t rtsp_port, std::string_view ip) {
    vorlisk::test::ReplyFields fields;
    fields.http_port = http_port;
    fields.rtsp_port = rtsp_port;
    fields.ip = std::string(ip.substr(0, vorlisk::reply_field::kIpEnd - vorlisk::reply_field::kIp));
    const auto row = vorlisk::BuildDeviceRow(vorlisk::test::MakeReply(fields), 0, "UTF-8");
    if (!row)
        __builtin_trap();
    const std::wstring& ip_text = row->texts[vorlisk::kColumnIp];
    const std::wstring& port_text = row->texts[vorlisk::kColumnHttpPort];
    const auto target = vorlisk::TargetFromRow(ip_text, port_text);
    if (target.port != static_cast<int32_t>(http_port) ||
        vorlisk::ReadLeadingInteger(row->texts[vorlisk::kColumnRtspPort]) !=
            static_cast<int32_t>(rtsp_port))
        __builtin_trap();
    const std::string shown_ip = vorlisk::ToUtf8(ip_text);
    const bool opens = vorlisk::ParseStrictDottedAddress(shown_ip).has_value() && http_port >= 1 &&
                       http_port <= 65535;
    if (vorlisk::WebPageAddress(ip_text, port_text).has_value() != opens)
        __builtin_trap();
}

// Whatever the texts, a page opens only at a dotted address and a port number, written as shown.
void CheckWebPage(std::wstring_view ip_text, std::wstring_view port_text) {
    const auto address = vorlisk::WebPageAddress(ip_text, port_text);
    const std::string ip = vorlisk::ToUtf8(ip_text), port = vorlisk::ToUtf8(port_text);
    if (address &&
        (!vorlisk::ParseStrictDottedAddress(ip) || vorlisk::ReadLeadingInteger(port) < 1 ||
         vorlisk::ReadLeadingInteger(port) > 65535 || *address != "http://" + ip + ":" + port))
        __builtin_trap();
    const auto target = vorlisk::TargetFromRow(ip_text, port_text);
    if (!target.host.empty() && target.host != ip)
        __builtin_trap();
    for (char c : target.host)
        if (c <= 0 || c > 0x7E)
            __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    vorlisk::ReadLeadingInteger(text);
    CheckReadersAgree(text);
    const uint32_t http_port = TakeU32(data, size);
    const uint32_t rtsp_port = TakeU32(data, size);
    const std::string_view rest(reinterpret_cast<const char*>(data), size);
    const size_t cut = rest.find('\x01');
    const std::string_view ip = rest.substr(0, cut);
    const std::string_view port = cut == rest.npos ? std::string_view() : rest.substr(cut + 1);
    CheckRowPorts(http_port, rtsp_port, ip);
    CheckWebPage(vorlisk::FromUtf8(ip), vorlisk::FromUtf8(port));
    return 0;
}
