// SPDX-License-Identifier: MIT
// libFuzzer target for the escaping and the table, JSON and CSV writers: JSON reads back to the
// same text, and no output carries a character of the invisible-character table raw.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/listing/device_listing.h"
#include "core/listing/invisible_characters.h"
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

// A walk over the table itself, so a fault in the writers' own look-up cannot hide one.
bool InTable(char32_t c) {
    for (const CodePointRange& range : InvisibleCharacterRanges())
        if (c >= range.first && c <= range.last)
            return true;
    return false;
}

// The text with each character of odd value replaced by a character of the table that the
// value picks, so that every input mixes table characters with others.
std::wstring WithTableCharacters(std::wstring text) {
    const auto ranges = InvisibleCharacterRanges();
    for (wchar_t& c : text) {
        const auto value = static_cast<uint32_t>(c);
        if (value % 2 == 0)
            continue;
        const CodePointRange& range = ranges[value / 2 % ranges.size()];
        c = static_cast<wchar_t>(range.first +
                                 value / 2 / ranges.size() % (range.last - range.first + 1));
    }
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
        if (InTable(static_cast<char32_t>(c)))
            return false;
    return true;
}

// The field's text without its quotes and leading blanks, as a spreadsheet looks at it.
std::string_view CellStart(std::string_view field) {
    if (!field.empty() && field[0] == '"')
        field.remove_prefix(1);
    field.remove_prefix(std::min(field.find_first_not_of(' '), field.size()));
    return field;
}

bool StartsAsFormula(std::string_view field) {
    field = CellStart(field);
    return !field.empty() && std::string_view("=+-@").find(field[0]) != std::string_view::npos;
}

bool IsPlainNumber(std::wstring_view text) {
    text.remove_prefix(std::min(text.find_first_not_of(L' '), text.size()));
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
    Require(csv.find_first_of(",;") == std::string::npos || csv.front() == '"');
    const std::wstring shown = NeutraliseForDisplay(text);
    Require(shown.size() >= 2 && shown.front() == 0x2068 && shown.back() == 0x2069);
    for (size_t i = 1; i + 1 < shown.size(); ++i) Require(!InTable(shown[i]));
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
    for (const std::wstring& text : {TextOf(data, size), WithTableCharacters(TextOf(data, size))}) {
        CheckTexts(text);
        CheckWriters(text);
    }
    return 0;
}
