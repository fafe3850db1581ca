// SPDX-License-Identifier: MIT
// libFuzzer target for the escaping and the table, JSON and CSV writers: JSON reads back to the
// same text, and no output carries a control, bidirectional or invisible character raw.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/listing/device_listing.h"
#include "core/listing/safe_text.h"
#include "core/listing/tests/json_text_reader.h"

namespace {

using namespace vorlisk;

void Require(bool condition) {
    if (!condition)
        std::abort();
}

// Every code point the input names, surrogates included: three bytes a character.
std::wstring TextOf(const uint8_t* data, size_t size) {
    std::wstring text;
    for (size_t i = 0; i + 3 <= size; i += 3)
        text += static_cast<wchar_t>((data[i] << 16 | data[i + 1] << 8 | data[i + 2]) % 0x110000);
    return text;
}

// What JSON can carry: a surrogate has no form of its own and becomes U+FFFD.
std::wstring JsonForm(std::wstring text) {
    for (wchar_t& c : text)
        if (c >= 0xD800 && c < 0xE000)
            c = 0xFFFD;
    return text;
}

// Decodes UTF-8 output; false when it is malformed or carries an unsafe character raw.
bool IsSafeUtf8(std::string_view out) {
    std::string quoted = "\"";
    for (char c : out) {
        if (c == '"' || c == '\\' || static_cast<uint8_t>(c) < 0x20)
            continue;  // reading as JSON: only the raw characters matter here
        quoted += c;
    }
    size_t consumed = 0;
    const auto text = test::ReadJsonString(quoted + "\"", consumed);
    if (!text)
        return false;
    for (wchar_t c : *text)
        if (IsUnsafeCharacter(c))
            return false;
    return true;
}

bool StartsAsFormula(std::string_view field) {
    if (!field.empty() && field[0] == '"')
        field.remove_prefix(1);
    return !field.empty() && std::string_view("=+-@").find(field[0]) != std::string_view::npos;
}

bool IsPlainNumber(std::wstring_view text) {
    if (!text.empty() && (text[0] == L'-' || text[0] == L'+'))
        text.remove_prefix(1);
    const size_t point = text.find(L'.');
    auto digits = [](std::wstring_view part) {
        return !part.empty() && part.find_first_not_of(L"0123456789") == std::wstring_view::npos;
    };
    return point == std::wstring_view::npos
               ? digits(text)
               : digits(text.substr(0, point)) && digits(text.substr(point + 1));
}

void CheckTexts(const std::wstring& text) {
    const std::string json = JsonString(text);
    size_t consumed = 0;
    Require(test::ReadJsonString(json, consumed) == JsonForm(text) && consumed == json.size());
    Require(IsSafeUtf8(json));
    Require(IsSafeUtf8(TerminalSafe(text)));
    const std::string csv = CsvField(text);
    Require(IsSafeUtf8(csv));
    Require(!StartsAsFormula(csv) || IsPlainNumber(text));
    const std::wstring shown = NeutraliseForDisplay(text);
    Require(shown.size() >= 2 && shown.front() == 0x2068 && shown.back() == 0x2069);
    for (size_t i = 1; i + 1 < shown.size(); ++i) Require(!IsUnsafeCharacter(shown[i]));
}

void CheckWriters(const std::wstring& text) {
    ListedDevice device;
    device.row.texts[kColumnName] = text;
    device.row.texts[kColumnMac] = text;
    device.row.texts[kColumnIp] = text;
    device.other_macs = {text};
    device.other_mac_count = 1;
    const ListedDevice* devices[] = {&device};
    static const InterfaceNetworks networks({{0, 0, 1}}, {});  // every address on its subnet
    for (ListingFormat format :
         {ListingFormat::kTable, ListingFormat::kJson, ListingFormat::kCsv}) {
        std::string out;
        WriteDevices(
            devices, format, [&](std::string_view piece) { out += piece; }, {}, &networks);
        Require(IsSafeUtf8(out));
    }
}

}  // namespace

// Device texts are short (the longest field holds 127 characters); longer inputs add no paths.
constexpr size_t kMaxInput = 3 * 256;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxInput)
        return 0;
    const std::wstring text = TextOf(data, size);
    CheckTexts(text);
    CheckWriters(text);
    return 0;
}
