// SPDX-License-Identifier: MIT
#include "tools/devsim/device_spec.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>

#include "tools/devsim/device_reply.h"

namespace vorlisk::devsim {
namespace {

// Feeds text descriptions of devices to the parsers and checks the SimDevice fields or the exact
// error text that come out. ReadDeviceFile is run on a real temporary file with one description
// per line. The last test goes the other way, from a SimDevice to the bytes of its reply.
TEST(DeviceSpec, ReadsEveryKindOfValue) {
    auto r = ParseDeviceSpec(
        "type=DVS,name=Hall%2C%20east,ip=10.0.0.5,http=8080,mac=00:1a:2B:3c:4d:5e,ch166=16,"
        "answer=broadcast,answers=2,upgrade_code=206");
    ASSERT_TRUE(r.device) << r.error;
    EXPECT_EQ(r.device->type, "DVS");
    // The comma had to be escaped as %2C, since a bare one separates the pairs.
    EXPECT_EQ(r.device->name, "Hall, east");
    EXPECT_EQ(r.device->http_port, 8080u);
    EXPECT_EQ(r.device->mac[1], 0x1a);
    EXPECT_EQ(r.device->dvs_channels, 16);
    EXPECT_EQ(r.device->answer, AnswerMode::kBroadcast);
    EXPECT_EQ(r.device->answers_per_request, 2);
    EXPECT_EQ(r.device->upgrade_code, 206u);
}

// Each row breaks one rule: 80x has a trailing letter, 256 is one more than uint8_t holds, %4
// lacks its second hex digit. The text must match exactly, with the key and, for a bad value, the
// value in it.
TEST(DeviceSpec, ErrorsNameTheProblem) {
    struct Case {
        const char* description;
        const char* error;
    };
    const Case cases[] = {
        {"colour=red", "unknown key 'colour'"},
        {"http=80x", "bad value for http: '80x'"},
        {"channels=256", "bad value for channels: '256'"},
        {"mac=00:11", "bad value for mac: '00:11'"},
        {"answer=sometimes", "bad value for answer: 'sometimes'"},
        {"name=%4", "bad percent escape in name"},
        {"name", "'name' has no '='"},
    };
    for (const Case& c : cases) {
        auto r = ParseDeviceSpec(c.description);
        EXPECT_FALSE(r.device) << c.description;
        EXPECT_EQ(r.error, c.error);
    }
}

TEST(DeviceFile, SkipsCommentsAndNamesTheBadLine) {
    const std::string path = testing::TempDir() + "/devices.txt";
    // The temporary stream closes at the end of the statement, so the text is written out before
    // ReadDeviceFile opens the path. Of the four lines, the comment and the blank one give no
    // device.
    std::ofstream(path) << "# two devices\n\ntype=NVR,ip=10.0.0.1\r\ntype=DVS,ip=10.0.0.2\n";
    auto good = ReadDeviceFile(path);
    ASSERT_TRUE(good.devices) << good.error;
    EXPECT_EQ(good.devices->size(), 2u);

    std::ofstream(path) << "type=NVR\nbogus=1\n";
    auto bad = ReadDeviceFile(path);
    EXPECT_FALSE(bad.devices);
    EXPECT_EQ(bad.error, path + ":2: unknown key 'bogus'");
    std::remove(path.c_str());
}

TEST(DeviceReply, FieldsLandAtTheirOffsets) {
    SimDevice d;
    d.type = "IPCAMERA";
    d.ip = "10.0.0.9";
    // Four different bytes, so a swapped byte order would read back as 0x04030201 and fail.
    d.http_port = 0x01020304;
    const ReplyRecord r = BuildDeviceReply(d, Magic::kB);
    EXPECT_EQ(0, std::memcmp(r.data(), kMagicB, kMagicSize));
    EXPECT_EQ(r[kKindOffset], kKindReply);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r[reply_field::kIp])), "10.0.0.9");
    EXPECT_EQ(ReadNetworkU32(&r[reply_field::kHttpPort]), 0x01020304u);
    EXPECT_TRUE(IsAcceptedReply(r.data(), r.size()));
}

}  // namespace
}  // namespace vorlisk::devsim
