// SPDX-License-Identifier: MIT
#include "core/platform/text_codec.h"

#include <gtest/gtest.h>

namespace vorlisk {
namespace {

TEST(DecodeToWide, DecodesTheGivenEncodingUpToTheFirstNul) {
    EXPECT_EQ(DecodeToWide("Caf\xC3\xA9", "UTF-8"), L"Caf\u00E9");
    EXPECT_EQ(DecodeToWide(std::string_view("ab\0cd", 5), "UTF-8"), L"ab");
    EXPECT_EQ(DecodeToWide("\xC9\xE3", "GB18030"), L"\u6444");
    EXPECT_EQ(DecodeToWide("\xC9\xE3", "GBK"), L"\u6444");
    EXPECT_EQ(DecodeToWide("\xE9t\xE9", "ISO-8859-1"), L"\u00E9t\u00E9");
}

TEST(DecodeToWide, InvalidBytesBecomeReplacementCharacters) {
    EXPECT_EQ(DecodeToWide("a\xFF"
                           "b",
                           "UTF-8"),
              L"a\uFFFDb");
    EXPECT_EQ(DecodeToWide("ab\xC3", "UTF-8"), L"ab\uFFFD");  // cut off at the end
}

TEST(DecodeToWide, UnknownEncodingIsNoResult) {
    EXPECT_FALSE(DecodeToWide("x", "NO-SUCH-CHARSET"));
    EXPECT_FALSE(EncodeFromWide(L"x", "NO-SUCH-CHARSET"));
}

TEST(IsKnownEncoding, Table) {
    struct Case {
        const char* name;
        bool known;
    };
    const Case cases[] = {{"", true},      {"UTF-8", true},      {"GB18030", true},
                          {"gbk", true},   {"ISO-8859-1", true}, {"NO-SUCH-CHARSET", false},
                          {"UTF-9", false}};
    for (const Case& c : cases) EXPECT_EQ(IsKnownEncoding(c.name), c.known) << '"' << c.name << '"';
}

// The name the empty setting stands for is itself a valid setting.
TEST(LocaleCharset, IsAKnownEncoding) {
    EXPECT_TRUE(IsKnownEncoding(LocaleCharset())) << LocaleCharset();
}

TEST(EncodeFromWide, RefusesCharactersTheEncodingLacks) {
    EXPECT_EQ(EncodeFromWide(L"\u6444", "GB18030"), "\xC9\xE3");
    EXPECT_FALSE(EncodeFromWide(L"\u6444", "ISO-8859-1"));
    EXPECT_EQ(ToUtf8(FromUtf8("\xE2\x82\xAC 5")), "\xE2\x82\xAC 5");
}

// Where wchar_t has 16 bits (Windows) a character beyond the BMP is a surrogate pair in wide text.
TEST(TextCodec, CharactersBeyondTheBmpSurviveBothWays) {
    EXPECT_EQ(DecodeToWide("\xF0\x9F\x98\x80", "UTF-8"), L"\U0001F600");
    EXPECT_EQ(EncodeFromWide(L"a\U0001F600", "UTF-8"), "a\xF0\x9F\x98\x80");
    EXPECT_EQ(ToUtf8(L"\U0001F600"), "\xF0\x9F\x98\x80");
}

TEST(ConvertToWide, WritesOnlyWhenTheTextAndItsTerminatorFit) {
    wchar_t buffer[4] = {L'x', L'x', L'x', L'x'};
    EXPECT_FALSE(ConvertToWide(buffer, 4, "abcd", "UTF-8"));
    EXPECT_EQ(buffer[0], L'x');
    EXPECT_TRUE(ConvertToWide(buffer, 4, "abc", "UTF-8"));
    EXPECT_EQ(std::wstring(buffer), L"abc");
}

}  // namespace
}  // namespace vorlisk
