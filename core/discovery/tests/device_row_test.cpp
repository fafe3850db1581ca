// SPDX-License-Identifier: MIT
#include "core/discovery/device_row.h"

#include <gtest/gtest.h>

#include "core/discovery/device_table.h"
#include "core/discovery/tests/reply_fixture.h"

namespace vorlisk {
namespace {

using test::MakeReply;
using test::ReplyFields;

// Turns single replies into rows of the device list and checks what the row shows and carries. The
// type text picks the device class, the fields become the column texts, and RTSP port, class and
// DVS channels are packed into one tag. Most tests start from the default ReplyFields and change
// only what they are about. The last one feeds several replies to a DeviceTable, which decides
// whether a reply gets a row at all.
TEST(ClassifyDeviceType, FirstMatchingWordDecides) {
    struct Case {
        const char* type;
        std::optional<DeviceClass> expected;
    };
    // NVR-DVS contains two known words and counts as a DVS, so DVS must be tried before NVR. A
    // word may stand anywhere in the type, as in HD-DECODER, but its case has to match.
    const Case cases[] = {
        {"DVS", DeviceClass::kDvs},
        {"NVR-DVS", DeviceClass::kDvs},
        {"IPCAMERA", DeviceClass::kIpCamera},
        {"HD-DECODER", DeviceClass::kDecoder},
        {"NVR", DeviceClass::kNvr},
        {"ipcamera", std::nullopt},
        {"ROUTER", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ClassifyDeviceType(c.type), c.expected) << c.type;
}

TEST(DeviceRow, TextsOfATypicalCamera) {
    ReplyFields f;
    f.name = "Gate";
    f.http_port = 8080;
    f.channels = 2;
    f.flag = 7;
    // The index counts from 0 and the first column shows it from 1, so 3 becomes 4.
    auto row = BuildDeviceRow(MakeReply(f), 3);
    ASSERT_TRUE(row);
    const std::array<std::wstring, kColumnCount> expected = {
        L"4", L"IPCAMERA ", L"Gate", L"192.168.1.10", L"8080", L"554", L"00:1A:2B:3C:4D:5E",
        L"2", L"7"};
    EXPECT_EQ(row->texts, expected);
}

TEST(DeviceRow, TagsOfTheClasses) {
    struct Case {
        const char* type;
        uint8_t dvs_channels;
        uint32_t tag;
    };
    // The tag holds the RTSP port from bit 8, the class from bit 4 and a DVS's channels below
    // that. 16 channels need bit 4, which the class value 1 already sets, so the result equals the
    // tag of a DVS with 0 channels.
    const Case cases[] = {
        {"IPCAMERA", 4, 554u << 8 | 3u << 4},  // only a DVS carries byte 166
        {"DVS", 4, 554u << 8 | 1u << 4 | 4u},
        {"DVS", 16, 554u << 8 | 16u},  // OR-ed whole: runs into the class bits
        {"DECODER", 0, 554u << 8 | 4u << 4},
        {"NVR", 9, 554u << 8 | 5u << 4},
    };
    for (const Case& c : cases) {
        ReplyFields f;
        f.type = c.type;
        f.dvs_channels = c.dvs_channels;
        auto row = BuildDeviceRow(MakeReply(f), 0);
        ASSERT_TRUE(row) << c.type;
        EXPECT_EQ(row->tag, c.tag) << c.type << " " << int(c.dvs_channels);
    }
}

TEST(DeviceRow, RtspPortTopByteFallsOffTheTag) {
    ReplyFields f;
    // 0x22A is 554. Shifting the port left by 8 pushes the top byte 0x12 out of the 32-bit tag,
    // which leaves the same tag as for plain 554.
    f.rtsp_port = 0x1200022A;  // 554 plus a top byte
    auto row = BuildDeviceRow(MakeReply(f), 0);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->tag, (554u << 8) | (3u << 4));
}

TEST(DeviceRow, ChannelsShowByte164WhileTheTagCarries166) {
    ReplyFields f;
    f.type = "DVS";
    f.channels = 8;
    f.dvs_channels = 4;
    auto row = BuildDeviceRow(MakeReply(f), 0);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->texts[kColumnChannels], L"8");
    // The low four bits hold the channels of a DVS, here 4, while the column shows the 8 from the
    // other field.
    EXPECT_EQ(row->tag & 0xF, 4u);
}

TEST(DeviceRow, PortsShowAsSignedNumbers) {
    ReplyFields f;
    f.http_port = 0xFFFFFFFF;
    f.rtsp_port = 0;
    auto row = BuildDeviceRow(MakeReply(f), 0);
    ASSERT_TRUE(row);
    // All 32 bits set read as a signed number give -1.
    EXPECT_EQ(row->texts[kColumnHttpPort], L"-1");
    EXPECT_EQ(row->texts[kColumnRtspPort], L"0");
}

TEST(DeviceRow, TextsEndAtTheirFieldsEnd) {
    ReplyFields f;
    f.type = "IPCAMERAXYZ";         // runs into the MAC bytes
    f.ip = std::string(30, '1');    // fills its field
    f.name = std::string(64, 'n');  // fills its field and the unread bytes
    auto row = BuildDeviceRow(MakeReply(f), 0);
    ASSERT_TRUE(row);
    // Nine characters of the type are shown, so Y and Z are cut, and the model text gets its
    // trailing space as usual.
    EXPECT_EQ(row->texts[kColumnModel], L"IPCAMERAX ");
    // One character fewer than was written: 29 of 30 here and 63 of 64 for the name.
    EXPECT_EQ(row->texts[kColumnIp], std::wstring(29, L'1'));
    EXPECT_EQ(row->texts[kColumnName], std::wstring(63, L'n'));
}

TEST(DeviceRow, DeviceEncodingDecodesNames) {
    ReplyFields f;
    f.name = "\xC9\xE3\xCF\xF1\xBB\xFA";  // "camera" in GB18030
    auto row = BuildDeviceRow(MakeReply(f), 0, "GB18030");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->texts[kColumnName], L"\u6444\u50CF\u673A");
}

TEST(DeviceTable, MergesDuplicatesAndSkipsUnknownTypes) {
    DeviceTable table("UTF-8");
    ReplyFields camera;
    ReplyFields again = camera;
    // The changed name and magic do not make a new device, because the reply comes from an address
    // that is already listed.
    again.name = "changed";
    again.magic = Magic::kB;
    ReplyFields router;
    router.type = "ROUTER";
    router.ip = "192.168.1.11";
    ReplyFields nvr;
    nvr.type = "NVR";
    nvr.ip = "192.168.1.12";

    EXPECT_EQ(table.Add({MakeReply(camera), 1}).outcome, AddOutcome::kAdded);
    EXPECT_EQ(table.Add({MakeReply(again), 1}).outcome, AddOutcome::kDuplicate);
    EXPECT_EQ(table.Add({MakeReply(router), 1}).outcome, AddOutcome::kUnknownType);
    const AddResult added = table.Add({MakeReply(nvr), 2});
    EXPECT_EQ(added.outcome, AddOutcome::kAdded);
    EXPECT_EQ(added.row, 1u);

    ASSERT_EQ(table.Devices().size(), 2u);
    EXPECT_EQ(table.Devices()[0].row.texts[kColumnName], L"Door");  // first answer kept
    EXPECT_EQ(table.Devices()[1].row.texts[kColumnIndex], L"2");    // unknown type took no index
    EXPECT_EQ(table.Devices()[1].interface_address, 2u);
}

}  // namespace
}  // namespace vorlisk
