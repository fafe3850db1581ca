// SPDX-License-Identifier: MIT
#include "core/platform/text_codec.h"

#include "core/platform/charset_conversion.h"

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

// What "auto" reads each kind of text as.
TEST(AutomaticEncoding, DecodesUtf8AsUtf8AndAnyOtherTextAsGb18030) {
    if (!SystemEastAsianCharset().empty())
        GTEST_SKIP() << "this system's own East Asian charset " << SystemEastAsianCharset()
                     << " takes the place of GB18030";
    struct Case {
        const char* what;
        std::string_view bytes;
        const wchar_t* decoded;
        const char* charset;
        bool gbk_reads_alike = true;  // false: only a full GB18030 decodes it so
    };
    const Case cases[] = {
        {"ASCII", "Gate 1", L"Gate 1", "UTF-8"},
        {"UTF-8", "\xE5\x89\x8D\xE9\x97\xA8", L"\u524D\u95E8", "UTF-8"},
        {"UTF-8 beyond the BMP", "\xF0\xA0\x80\x80", L"\U00020000", "UTF-8"},
        {"GBK", "\xC7\xB0\xC3\xC5", L"\u524D\u95E8", "GB18030"},
        {"GBK then ASCII", "\xC9\xE3 01", L"\u6444 01", "GB18030"},
        {"GB18030 four bytes", "\x95\x32\x82\x36", L"\U00020000", "GB18030", false},
        {"invalid in both", "a\xFF!", L"a\uFFFD!", "GB18030", false},
        // Not UTF-8, so read as GB18030, where these bytes mean something else.
        {"UTF-8 cut off", "ab\xE5\x89", L"ab\u9353", "GB18030"},
        {"overlong UTF-8", "\xC0\xAF", L"\u8721", "GB18030"},
        {"UTF-8 surrogate", "\xED\xA0\x80", L"\u980E\uFFFD", "GB18030", false},
        {"cut off in both", "ab\x81", L"ab\uFFFD", "GB18030", false},
        {"after the first NUL", std::string_view("ok\0\xFF", 4), L"ok", "UTF-8"},
    };
    // Wine has no code page 54936: its GB18030 is GBK (code page 936), without the four-byte
    // forms and with its own readings of 0x80, 0xFF and a cut-off lead byte.
    const bool full_gb18030 = EncodeFromWide(L"\U00020000", "GB18030").has_value();
    for (const Case& c : cases) {
        EXPECT_EQ(AutomaticCharsetFor(c.bytes), c.charset) << c.what;
        if (c.gbk_reads_alike || full_gb18030) {
            EXPECT_EQ(DecodeToWide(c.bytes, kAutomaticEncoding), c.decoded) << c.what;
        }
    }
}

// Plain ASCII takes a shortcut past the converter: every byte below 0x80 must still read as
// UTF-8 reads it, control characters included.
TEST(AutomaticEncoding, ReadsEveryAsciiByteAsUtf8Does) {
    std::string ascii;
    for (int c = 1; c < 0x80; ++c) ascii += static_cast<char>(c);
    EXPECT_EQ(DecodeToWide(ascii, kAutomaticEncoding), DecodeToWide(ascii, "UTF-8"));
    EXPECT_EQ(DecodeToWide(ascii, kAutomaticEncoding)->size(), ascii.size());
}

TEST(AutomaticEncoding, WritesAsciiOnly) {
    EXPECT_EQ(EncodeFromWide(L"cam01", "auto"), "cam01");
    EXPECT_EQ(EncodeFromWide(L"", "AUTO"), "");
    EXPECT_FALSE(EncodeFromWide(L"\u524D\u95E8", "auto"));
    EXPECT_FALSE(EncodeFromWide(L"caf\u00E9", "Auto"));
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
    const Case cases[] = {{"", true},          {"UTF-8", true},      {"GB18030", true},
                          {"gbk", true},       {"ISO-8859-1", true}, {"NO-SUCH-CHARSET", false},
                          {"UTF-9", false},    {"auto", true},       {"Auto", true},
                          {"automatic", false}};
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
