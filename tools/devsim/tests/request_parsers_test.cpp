// SPDX-License-Identifier: MIT
// devsim's pure readers of what arrives: discovery datagrams and the upgrade command.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tools/devsim/discovery_request.h"
#include "tools/devsim/upgrade_receiver.h"

namespace {

using namespace vorlisk;
using namespace std::string_literals;

// Builds request datagrams and command texts in memory and checks what the two parsers make of
// them, with no socket involved. Request gives a zero-filled buffer with magic and kind set, and
// Put writes field texts into it, so untouched fields read as empty. Each parser returns either a
// filled result or nothing, and the tests cover both outcomes.
std::vector<uint8_t> Request(const char* magic, uint8_t kind, size_t size = kRequestSize) {
    std::vector<uint8_t> bytes(size);
    std::memcpy(bytes.data(), magic, std::min(kMagicSize, size));
    if (size > kKindOffset)
        bytes[kKindOffset] = kind;
    return bytes;
}

// Copies no terminator and checks no bounds: the zeros of Request end the text, and offset plus
// length must stay inside the buffer.
void Put(std::vector<uint8_t>& bytes, size_t offset, const std::string& text) {
    std::memcpy(bytes.data() + offset, text.data(), text.size());
}

TEST(DiscoveryRequest, ReadsASearchWithItsSenderText) {
    auto bytes = Request(kMagicB, kKindSearch);
    Put(bytes, kSearchLocalAddress, "10.0.0.1");
    auto request = devsim::ParseDiscoveryRequest(bytes);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->magic, Magic::kB);
    EXPECT_FALSE(request->modify);
    EXPECT_EQ(request->search_field, "10.0.0.1");
}

TEST(DiscoveryRequest, ReadsAModifyWithFieldsCutAtTheirSize) {
    namespace f = modify_field;
    auto bytes = Request(kMagicA, kKindModify);
    // Filling the whole field shows that the reader stops at kAddressFieldSize; looking only for a
    // zero byte would carry it past the field's end.
    Put(bytes, f::kOldIp, std::string(kAddressFieldSize, '9'));  // no terminator in its field
    Put(bytes, f::kNewIp, "10.0.0.6");
    Put(bytes, f::kDns, "8.8.8.8");
    bytes[f::kDhcp] = 1;
    auto request = devsim::ParseDiscoveryRequest(bytes);
    ASSERT_TRUE(request);
    EXPECT_TRUE(request->modify);
    EXPECT_EQ(request->change.old_ip, std::string(kAddressFieldSize, '9'));
    EXPECT_EQ(request->change.new_ip, "10.0.0.6");
    EXPECT_EQ(request->change.mask, "");
    EXPECT_EQ(request->change.dns, "8.8.8.8");
    EXPECT_TRUE(request->change.dhcp);
}

TEST(DiscoveryRequest, IgnoresWhatIsNoRequest) {
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"a reply's kind", Request(kMagicA, kKindReply)},
        {"another magic", Request("kestrelwavX", kKindSearch)},
        {"one byte short", Request(kMagicA, kKindSearch, kRequestSize - 1)},
        {"one byte long", Request(kMagicA, kKindSearch, kRequestSize + 1)},
        {"empty", {}},
    };
    for (const auto& c : cases) EXPECT_FALSE(devsim::ParseDiscoveryRequest(c.bytes)) << c.what;
}

// The s suffix keeps the zero byte in the literal, so four package bytes follow the END line; as a
// plain C string the text would stop after PK.
TEST(UpgradeCommand, TakesTheSizeAndThePackageBytesThatCameAlong) {
    auto command = devsim::ParseUpgradeCommand("CMD:UPGRADE MCTP/1.0 CS\n@4096@\nEND\nPK\0z"s);
    ASSERT_TRUE(command);
    EXPECT_EQ(command->size, 4096u);
    EXPECT_EQ(command->early_package_bytes, "PK\0z"s);
}

// Each text breaks one part: no END line, an empty size, a letter among the digits, a number above
// the 32-bit limit of 4294967295, and no closing @.
TEST(UpgradeCommand, RefusesCommandsWithoutAReadableSize) {
    for (const char* text :
         {"CMD:UPGRADE\n@4096@\n", "CMD:UPGRADE\n@@\nEND\n", "CMD:UPGRADE\n@40x6@\nEND\n",
          "CMD:UPGRADE\n@12345678901@\nEND\n", "CMD:UPGRADE\n@4096\nEND\n"})
        EXPECT_FALSE(devsim::ParseUpgradeCommand(text)) << text;
}

}  // namespace
