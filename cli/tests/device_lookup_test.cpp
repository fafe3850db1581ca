// SPDX-License-Identifier: MIT
#include "cli/device_lookup.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/discovery/tests/reply_fixture.h"

namespace vorlisk::cli {
namespace {

constexpr OptionSpec kLookupOptions[] = {{"port", true}};

ParsedOptions Parse(std::vector<std::string> words) {
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    ParseOutcome outcome = ParseOptions(argv, kLookupOptions);
    EXPECT_TRUE(outcome.options) << outcome.error;
    return outcome.options.value_or(ParsedOptions{});
}

TEST(ParseNamedDevice, AddressWithOrWithoutPortOrMac) {
    struct Case {
        const char* text;
        const char* host;  // nullptr: refused
        std::optional<int> port;
        std::optional<uint64_t> mac;
    };
    const Case cases[] = {
        {"10.66.0.30", "10.66.0.30", std::nullopt, std::nullopt},
        {"10.66.0.30:8030", "10.66.0.30", 8030, std::nullopt},
        {"00:11:22:33:44:30", "", std::nullopt, 0x001122334430},
        {"00-11-22-33-44-3a", "", std::nullopt, 0x00112233443A},
        {"10.66.0.30:0", nullptr, std::nullopt, std::nullopt},
        {"10.66.0.30:65536", nullptr, std::nullopt, std::nullopt},
        {"10.66.0.30:", nullptr, std::nullopt, std::nullopt},
        {"00:11:22:33:44:30:80", nullptr, std::nullopt, std::nullopt},
        {"camera", nullptr, std::nullopt, std::nullopt},
        {" 10.66.0.30", nullptr, std::nullopt, std::nullopt},
        {"010.066.000.030", nullptr, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto device = ParseNamedDevice(c.text, error);
        ASSERT_EQ(device.has_value(), c.host != nullptr) << c.text << ": " << error;
        if (!device)
            continue;
        EXPECT_EQ(device->host, c.host) << c.text;
        EXPECT_EQ(device->port, c.port) << c.text;
        EXPECT_EQ(device->mac, c.mac) << c.text;
    }
}

TEST(OneTargetOf, TheOnePortIsGivenOnce) {
    struct Case {
        std::vector<std::string> words;
        std::optional<int> port;
        const char* error;  // nullptr: read
    };
    const Case cases[] = {
        {{"10.66.0.30"}, std::nullopt, nullptr},
        {{"10.66.0.30", "--port", "0"}, 0, nullptr},
        {{"10.66.0.30:8030"}, 8030, nullptr},
        {{"10.66.0.30:8030", "--port", "8030"}, std::nullopt, "give the port once"},
        {{"00:11:22:33:44:30", "--port", "8030"}, std::nullopt, "a MAC target takes"},
        {{"10.66.0.30", "--port", "65536"}, std::nullopt, "--port needs"},
        {{}, std::nullopt, "is missing"},
        {{"10.66.0.30", "10.66.0.31"}, std::nullopt, "unexpected argument"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto device = OneTargetOf(Parse(c.words), error);
        const std::string what = c.words.empty() ? "(none)" : c.words[0];
        if (c.error == nullptr) {
            ASSERT_TRUE(device) << what << ": " << error;
            EXPECT_EQ(device->port, c.port) << what;
        } else {
            EXPECT_FALSE(device) << what;
            EXPECT_NE(error.find(c.error), std::string::npos) << what << ": " << error;
        }
    }
}

DeviceTable SiteTable() {
    DeviceTable table("UTF-8");
    const struct {
        const char* ip;
        uint32_t port;
        uint8_t mac;
    } devices[] = {{"10.66.0.30", 8030, 0x30},
                   {"10.66.0.30", 8099, 0x31},  // a conflict
                   {"10.66.0.32 ", 8032, 0x32},
                   {"10.66.0.33", 8033, 0x33}};
    for (const auto& device : devices) {
        test::ReplyFields fields;
        fields.ip = device.ip;
        fields.http_port = device.port;
        fields.mac[5] = device.mac;
        table.Add({test::MakeReply(fields), 1});
    }
    return table;
}

TEST(LookUpDevice, TheRowsAddressAndAnnouncedPort) {
    const DeviceTable table = SiteTable();
    struct Case {
        const char* target;
        LookedUp looked;
        const char* host;
        std::optional<int> port;
    };
    const Case cases[] = {
        {"10.66.0.33", LookedUp::kFound, "10.66.0.33", 8033},
        {"00:1A:2B:3C:4D:33", LookedUp::kFound, "10.66.0.33", 8033},
        {"10.66.0.30", LookedUp::kFound, "10.66.0.30", 8030},  // the row's first device
        {"00:1A:2B:3C:4D:31", LookedUp::kInConflict, "", std::nullopt},
        {"00:1A:2B:3C:4D:32", LookedUp::kNoAddress, "", std::nullopt},
        {"10.66.0.32", LookedUp::kNotFound, "10.66.0.32", std::nullopt},
        {"00:1A:2B:3C:4D:99", LookedUp::kNotFound, "", std::nullopt},
    };
    for (const Case& c : cases) {
        std::string error;
        NamedDevice device = *ParseNamedDevice(c.target, error);
        EXPECT_EQ(LookUpDevice(table, device), c.looked) << c.target;
        EXPECT_EQ(device.host, c.host) << c.target;
        EXPECT_EQ(device.port, c.port) << c.target;
    }
}

}  // namespace
}  // namespace vorlisk::cli
