// SPDX-License-Identifier: MIT
#include "core/listing/device_listing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/discovery/tests/reply_fixture.h"
#include "core/listing/tests/json_text_reader.h"

namespace vorlisk {
namespace {

using test::MakeReply;
using test::ReplyFields;

// Two devices: a hostile name at 10.0.0.1 (answered from a second MAC too), a plain one at
// 10.0.0.2 with an HTTP port of -1.
DeviceTable TwoDevices() {
    DeviceTable table("UTF-8");
    ReplyFields hostile;
    hostile.ip = "10.0.0.1";
    // The literal is cut after \xAE because a hex escape takes in as many hex digits as follow it;
    // joined up, the first e of "exe" would be read as part of the escape.
    hostile.name =
        "=cmd\xE2\x80\xAE"
        "exe.\"txt";  // U+202E inside
    table.Add({MakeReply(hostile), 0x0A000064});
    // Same address and name with only the last MAC byte changed, so the table counts this reply as
    // a conflict on the first device and not as a row of its own. The tests below rely on exactly
    // two devices.
    ReplyFields other = hostile;
    other.mac[5] = 0x99;
    table.Add({MakeReply(other), 0x0A000064});
    ReplyFields plain;
    plain.ip = "10.0.0.2";
    // All bits set reads as -1 in a signed 32-bit number, which is how the listings are expected
    // to print it.
    plain.http_port = 0xFFFFFFFF;
    table.Add({MakeReply(plain), 0x0A000064});
    return table;
}

// The machine of TwoDevices: 10.0.0.100/24, and 192.168.1.5/24 on another interface.
const InterfaceNetworks kMachine({{0x0A000064, 0xFFFFFF00, 2}, {0xC0A80105, 0xFFFFFF00, 3}}, {});

// Splits at each newline and drops it. The newline that ends the text adds no empty entry, so
// "a\nb\n" gives two lines and an empty text gives none. Expects text whose last line ends in a
// newline.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t start = 0, end; start < text.size(); start = end + 1) {
        end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

// The text of the JSON string that follows `"key": ` in `line`.
std::optional<std::wstring> JsonValue(const std::string& line, const std::string& key) {
    const size_t at = line.find("\"" + key + "\": ");
    if (at == std::string::npos)
        return std::nullopt;
    size_t consumed = 0;
    // The 4 covers the key's two quotes, the colon and the space, so the view starts at the
    // value's opening quote. A value that is not a string, such as a number, comes back as
    // nullopt.
    return test::ReadJsonString(std::string_view(line).substr(at + key.size() + 4), consumed);
}

TEST(DeviceListing, JsonReadsBackToTheDeviceTextsWithTheConflictKeys) {
    const auto lines = Lines(FormatDevices(TwoDevices(), ListingFormat::kJson));
    // The array's brackets take a line each, so two devices make four lines and device i is at
    // lines[i + 1]. The assertion stops the test before a short listing is indexed out of range.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(JsonValue(lines[1], "name"), L"=cmd\u202Eexe.\"txt");
    EXPECT_EQ(lines[1].find("\xE2\x80\xAE"), std::string::npos);  // never raw
    // The closing brace in the searched text pins these two as the object's last members.
    EXPECT_NE(lines[1].find("\"other_macs\": [\"00:1A:2B:3C:4D:99\"], \"other_mac_count\": 1}"),
              std::string::npos);
    EXPECT_NE(lines[2].find("\"other_macs\": [], \"other_mac_count\": 0}"), std::string::npos);
    EXPECT_NE(lines[2].find("\"index\": 2, "), std::string::npos);
    EXPECT_NE(lines[2].find("\"http_port\": -1, \"rtsp_port\": 554, "), std::string::npos);
    EXPECT_EQ(JsonValue(lines[2], "interface"), L"10.0.0.100");
}

// Text is written as a number only if it is one in JSON's own form: blanks are not trimmed, and
// "0080" is refused because JSON allows no leading zeros. The 19-digit case is refused although
// its form is valid and it would fit in 64 bits, so the length or range is limited too.
TEST(DeviceListing, JsonNumbersAreNumbersAndAnyOtherTextInTheirPlaceIsNull) {
    const struct {
        const wchar_t* text;
        const char* written;
    } cases[] = {
        {L"8030", "8030"}, {L"0", "0"},       {L"-2147483648", "-2147483648"},
        {L"", "null"},     {L"80x", "null"},  {L" 80", "null"},
        {L"-", "null"},    {L"0080", "null"}, {L"1234567890123456789", "null"},
    };
    for (const auto& c : cases) {
        ListedDevice device;
        for (size_t column :
             {kColumnIndex, kColumnHttpPort, kColumnRtspPort, kColumnChannels, kColumnFlag})
            device.row.texts[column] = c.text;
        const std::string object = DeviceJsonObject(device, kMachine);
        // The comma and blank after the value make the match cover all of it; without them "8030"
        // would also be found in a longer number.
        for (const char* key : {"index", "http_port", "rtsp_port", "channels", "flag"})
            EXPECT_NE(object.find("\"" + std::string(key) + "\": " + c.written + ", "),
                      std::string::npos)
                << key << " " << object;
    }
}

TEST(DeviceListing, OneObjectIsTheListingsLineAfterTheLeadingMembers) {
    const DeviceTable table = TwoDevices();
    const ListingMember leading[] = {{"event", L"changed"}, {"previous_ip", L"10.0.0.9\n"}};
    const std::string object = DeviceJsonObject(table.Devices()[0], kMachine, leading);
    // "  {...},"
    std::string listed = Lines(FormatDevices(table, ListingFormat::kJson, &kMachine))[1];
    // Starts after the opening brace and runs up to and including the closing one, which drops the
    // indent and the comma between array elements. What is left can be compared with the object's
    // text after its leading members.
    listed = listed.substr(listed.find('{') + 1, listed.rfind('}') - listed.find('{'));
    const std::string prefix = "{\"event\": \"changed\", \"previous_ip\": \"10.0.0.9\\u000A\", ";
    // rfind with position 0 can match only at the start, so this is a "starts with" check. It has
    // to hold before the prefix is cut off below.
    ASSERT_EQ(object.rfind(prefix, 0), 0u);
    EXPECT_EQ(object.substr(prefix.size()), listed);
}

TEST(DeviceListing, CsvDefusesFormulasAndEscapesBidiControls) {
    const auto lines = Lines(FormatDevices(TwoDevices(), ListingFormat::kCsv, &kMachine));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0],
              "index,model,name,ip,http_port,rtsp_port,mac,channels,flag,tag,interface,"
              "on_interface_subnet");
    EXPECT_EQ(lines[1],
              "1,IPCAMERA,\"'=cmd\\u{202E}exe.\"\"txt\",10.0.0.1,80,554,00:1A:2B:3C:4D:5E,1,0,"
              "141872,10.0.0.100,true");
    // A plain negative number gets no apostrophe, although it starts with a character that can
    // open a formula.
    EXPECT_NE(lines[2].find(",10.0.0.2,-1,554,"), std::string::npos);
}

TEST(DeviceListing, SaysWhetherEachDeviceIsOnItsInterfacesSubnet) {
    DeviceTable table("UTF-8");
    const std::pair<const char*, uint32_t> devices[] = {
        {"10.0.0.7", 0x0A000064},      // on 10.0.0.100's subnet
        {"192.168.1.64", 0x0A000064},  // on a subnet of the machine, but of another interface
        {"192.168.1.65", 0xC0A80105},  // on its own interface's subnet
        {"10.0.0.999", 0x0A000064},    // no address at all
    };
    for (auto [ip, interface_address] : devices) {
        ReplyFields fields;
        fields.ip = ip;
        table.Add({MakeReply(fields), interface_address});
    }
    const std::string expected[] = {"true", "false", "true", "false"};
    const auto json = Lines(FormatDevices(table, ListingFormat::kJson, &kMachine));
    const auto csv = Lines(FormatDevices(table, ListingFormat::kCsv, &kMachine));
    // JSON adds two bracket lines to the devices, CSV one header line; in both, device i is at i +
    // 1.
    ASSERT_EQ(json.size(), std::size(expected) + 2);
    ASSERT_EQ(csv.size(), std::size(expected) + 1);
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_NE(json[i + 1].find("\"interface\": \"" +
                                   std::string(i == 2 ? "192.168.1.5" : "10.0.0.100") +
                                   "\", \"on_interface_subnet\": " + expected[i] + ", "),
                  std::string::npos)
            << json[i + 1];
        // The leading comma makes the last field match as a whole.
        EXPECT_TRUE(csv[i + 1].ends_with("," + expected[i])) << csv[i + 1];
    }
    // The table keeps its columns.
    EXPECT_EQ(Lines(FormatDevices(table, ListingFormat::kTable, &kMachine))[0].find("subnet"),
              std::string::npos);
}

TEST(DeviceListing, TableColumnsLineUpOverEscapedTexts) {
    const auto lines = Lines(FormatDevices(TwoDevices(), ListingFormat::kTable));
    ASSERT_EQ(lines.size(), 3u);
    // The escape makes the first name longer on screen than its source text, so the addresses line
    // up under the header only if the padding is worked out from the escaped form.
    const size_t ip_column = lines[0].find("IP address");
    EXPECT_EQ(lines[1].find("10.0.0.1"), ip_column);
    EXPECT_EQ(lines[2].find("10.0.0.2"), ip_column);
    EXPECT_NE(lines[1].find("=cmd\\u{202E}exe.\"txt"), std::string::npos);
}

TEST(DeviceListing, WritesTheRowsInTheOrderGiven) {
    const DeviceTable table = TwoDevices();
    // These point into the table's devices, so the table has to outlive them.
    const std::vector<const ListedDevice*> shown = {&table.Devices()[1], &table.Devices()[0]};
    std::string csv;
    WriteDevices(shown, ListingFormat::kCsv, [&](std::string_view piece) { csv += piece; });
    const auto lines = Lines(csv);
    ASSERT_EQ(lines.size(), 3u);
    // The index stays the device's own number from the table, so reversed rows read 2, then 1.
    EXPECT_EQ(lines[1].rfind("2,", 0), 0u);
    EXPECT_EQ(lines[2].rfind("1,", 0), 0u);
}

// With kInOrderGiven the same reversed rows are numbered by their place in the listing, 1 then 2.
// No comma is searched for, since the table format pads its cells instead.
TEST(DeviceListing, IndexCellsCanNumberTheOrderGiven) {
    const DeviceTable table = TwoDevices();
    const std::vector<const ListedDevice*> shown = {&table.Devices()[1], &table.Devices()[0]};
    for (ListingFormat format : {ListingFormat::kCsv, ListingFormat::kTable}) {
        std::string text;
        WriteDevices(
            shown, format, [&](std::string_view piece) { text += piece; }, {}, &kMachine,
            ListingIndex::kInOrderGiven);
        const auto lines = Lines(text);
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[1].rfind("1", 0), 0u) << lines[1];
        EXPECT_EQ(lines[2].rfind("2", 0), 0u) << lines[2];
    }
}

TEST(DeviceListing, EmptyListIsAnEmptyArrayAndAHeader) {
    const DeviceTable empty;
    EXPECT_EQ(FormatDevices(empty, ListingFormat::kJson), "[]\n");
    EXPECT_EQ(Lines(FormatDevices(empty, ListingFormat::kCsv)).size(), 1u);
    EXPECT_EQ(Lines(FormatDevices(empty, ListingFormat::kTable)).size(), 1u);
}

// A model that is one blank becomes empty and a blank inside it stays; a name keeps its final
// blank, as that may be part of what the device reports.
TEST(ListedCell, TrimsTheBlankThatEndsTheModelOnly) {
    struct Case {
        size_t column;
        const wchar_t* text;
        const wchar_t* listed;
    };
    const Case cases[] = {
        {kColumnModel, L"IPCAMERA ", L"IPCAMERA"},
        {kColumnModel, L"NVR-DVS ", L"NVR-DVS"},
        {kColumnModel, L"IPCAMERA X1", L"IPCAMERA X1"},
        {kColumnModel, L" ", L""},
        {kColumnName, L"Gate ", L"Gate "},
        {kColumnIndex, L"1", L"1"},
    };
    for (const Case& c : cases) EXPECT_EQ(ListedCell(c.column, c.text), c.listed) << c.column;
}

// Columns a caller adds come after the search's own, in each format, escaped like the rest.
TEST(DeviceListing, ExtraColumnsFollowTheSearchsOwnInEveryFormat) {
    const DeviceTable table = TwoDevices();
    const std::wstring firmware[] = {L"=V1\u202E", L"V2"};
    // Each function is given the row's zero-based position in the listing, not the device's index.
    // The first one reads `firmware` by reference, so that array must live until the writing is
    // done.
    const ListingColumn extra[] = {
        {"firmware", "Firmware", [&](size_t position) { return firmware[position]; }},
        {"firmware_outcome", "Firmware outcome",
         [](size_t position) { return position == 0 ? std::wstring(L"ok") : L"no, answer"; }},
    };
    auto written = [&](ListingFormat format) {
        std::string out;
        WriteDevices(
            table, format, [&](std::string_view piece) { out += piece; }, extra, &kMachine);
        return Lines(out);
    };
    const auto csv = written(ListingFormat::kCsv);
    EXPECT_EQ(csv[0],
              "index,model,name,ip,http_port,rtsp_port,mac,channels,flag,tag,interface,"
              "on_interface_subnet,firmware,firmware_outcome");
    // Added cells go through the same defusing: the apostrophe and escape here, and quotes around
    // the text with a comma in the next row.
    EXPECT_TRUE(csv[1].ends_with(",10.0.0.100,true,'=V1\\u{202E},ok")) << csv[1];
    EXPECT_TRUE(csv[2].ends_with(",10.0.0.100,true,V2,\"no, answer\"")) << csv[2];
    const auto json = written(ListingFormat::kJson);
    EXPECT_EQ(JsonValue(json[1], "firmware"), L"=V1\u202E");
    EXPECT_EQ(JsonValue(json[2], "firmware_outcome"), L"no, answer");
    EXPECT_NE(json[2].find("\"interface\": \"10.0.0.100\", \"on_interface_subnet\": true, "
                           "\"firmware\": \"V2\""),
              std::string::npos);
    const auto shown = written(ListingFormat::kTable);
    EXPECT_TRUE(shown[0].ends_with("Interface   Firmware     Firmware outcome")) << shown[0];
    EXPECT_TRUE(shown[2].ends_with("10.0.0.100  V2           no, answer")) << shown[2];
}

TEST(ListingFormat, ParsesTheThreeNames) {
    EXPECT_EQ(ParseListingFormat("table"), ListingFormat::kTable);
    EXPECT_EQ(ParseListingFormat("json"), ListingFormat::kJson);
    EXPECT_EQ(ParseListingFormat("csv"), ListingFormat::kCsv);
    // Names match by exact case, and an unknown one gives nullopt instead of a default format.
    EXPECT_EQ(ParseListingFormat("CSV"), std::nullopt);
}

}  // namespace
}  // namespace vorlisk
