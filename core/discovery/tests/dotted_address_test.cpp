// SPDX-License-Identifier: MIT
#include "core/discovery/dotted_address.h"

#include <gtest/gtest.h>

namespace vorlisk {
namespace {

// Pins down the two address parsers and the formatter, which share one 32-bit form with the first
// octet in the top byte. The lenient parser makes a number of whatever it is given, while the
// strict one returns no value unless the text is exactly four plain octets.
TEST(ParseDottedAddress, LenientTable) {
    struct Case {
        const wchar_t* text;
        uint32_t expected;
    };
    // 300 is 0x12C and keeps 0x2C. A part that does not start with a number, such as x3, gives 0,
    // and 4z stops after the 4.
    const Case cases[] = {
        {L"192.168.1.10", 0xC0A8010A},
        {L"255.255.255.0", 0xFFFFFF00},
        {L"10.0.0.300", 0x0A00002C},  // each part cut to 8 bits
        {L"10.0.0.-1", 0x0A0000FF},
        {L" 10. +2.x3.4z", 0x0A020004},
        {L"", 0},
        {L"7", 0x00000007},    // no dots: only the last part has text
        {L"1.2", 0x01000102},  // the search for a third dot wraps to the start
        {L"1.2.3.", 0x01020300},
        {L"1..3.4", 0x01000304},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseDottedAddress(c.text), c.expected) << c.text;
}

TEST(ParseDottedAddress, NarrowMatchesWide) {
    EXPECT_EQ(ParseDottedAddress(std::string_view("172.16.5.300")),
              ParseDottedAddress(std::wstring_view(L"172.16.5.300")));
}

TEST(FormatDottedAddress, MostSignificantFirstWithoutLeadingZeros) {
    EXPECT_EQ(FormatDottedAddress(0x0A000001), "10.0.0.1");
    EXPECT_EQ(FormatDottedAddress(0), "0.0.0.0");
    EXPECT_EQ(FormatDottedAddress(0xFFFFFFFF), "255.255.255.255");
}

TEST(ParseStrictDottedAddress, AcceptsOnlyFourOctets) {
    EXPECT_EQ(ParseStrictDottedAddress("10.1.2.3"), 0x0A010203u);
    // Zero is a valid result here, so callers must test whether there is a value, not whether it
    // is nonzero.
    EXPECT_EQ(ParseStrictDottedAddress("0.0.0.0"), 0u);
    for (const char* bad :
         {"", "10.1.2", "10.1.2.3.4", "10.1.2.256", "10.1.2.3 ", " 10.1.2.3", "a.b.c.d",
          "10.1.2.3/24", "10.1.2.0003", "010.1.2.3", "host.example", "-1.2.3.4"})
        EXPECT_FALSE(ParseStrictDottedAddress(bad)) << bad;
}

TEST(ParseNamedAddress, ReadsWhatADeviceWouldTakeForItsAddress) {
    struct Case {
        const char* text;
        std::optional<uint32_t> expected;
    };
    const Case cases[] = {
        {"10.78.0.62", 0x0A4E003E},      {" 10.78.0.62", 0x0A4E003E},
        {"10.78.0.63 ", 0x0A4E003F},     {"\t10.78.0.63\r\n", 0x0A4E003F},
        {"010.078.000.061", 0x0A4E003D},  // decimal, not octal
        {"10.78.0.0064", 0x0A4E0040},    {"10.78.0.64\xFF", 0x0A4E0040},
        {"10.78.0.64.", 0x0A4E0040},     {"10.78.0.64\xFF ", 0x0A4E0040},
        {"10.78.0.64xy", std::nullopt},  // more than one byte after it
        {"10.78.0.64 x", std::nullopt},  {"10.78.0.256", std::nullopt},
        {"10.78.0", std::nullopt},       {"10.78..1", std::nullopt},
        {"10. 78.0.1", std::nullopt},    {"+10.78.0.1", std::nullopt},
        {"x10.78.0.1", std::nullopt},    {"", std::nullopt},
        {"   ", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseNamedAddress(std::string_view(c.text)), c.expected) << c.text;
        // A strict text names its own address.
        if (const auto strict = ParseStrictDottedAddress(c.text)) {
            EXPECT_EQ(strict, c.expected) << c.text;
        }
    }
    EXPECT_EQ(ParseNamedAddress(std::wstring_view(L" 010.078.000.061\uFFFD")), 0x0A4E003Du);
}

}  // namespace
}  // namespace vorlisk
