// SPDX-License-Identifier: MIT
#include "core/listing/safe_text.h"

#include <gtest/gtest.h>

#include "core/listing/tests/json_text_reader.h"

namespace vorlisk {
namespace {

TEST(TerminalSafe, EscapesControlsAndBackslashesKeepsText) {
    EXPECT_EQ(TerminalSafe(L"Caf\u00E9"), "Caf\xC3\xA9");
    EXPECT_EQ(TerminalSafe(L"\x1B[31mRed\r\n"), "\\x1B[31mRed\\x0D\\x0A");
    EXPECT_EQ(TerminalSafe(L"a\\b\x7F\x9B"), "a\\\\b\\x7F\\x9B");
}

TEST(JsonString, QuotesAndEscapes) {
    EXPECT_EQ(JsonString(L"say \"hi\"\\\x01"), "\"say \\\"hi\\\"\\\\\\u0001\"");
    EXPECT_EQ(JsonString(L"\u6444"), "\"\xE6\x91\x84\"");
}

TEST(CsvField, QuotesOnlyWhenNeeded) {
    EXPECT_EQ(CsvField(L"plain"), "plain");
    EXPECT_EQ(CsvField(L"a,b"), "\"a,b\"");
    EXPECT_EQ(CsvField(L"say \"x\""), "\"say \"\"x\"\"\"");
    EXPECT_EQ(CsvField(L"line\nend"), "line\\x0Aend");
}

// Every bidirectional and invisible formatting character, at both ends of each range.
constexpr wchar_t kUnsafeFormatting[] = {0x061C, 0x200B, 0x200F, 0x2028, 0x2029, 0x202A,
                                         0x202E, 0x2060, 0x2066, 0x2069, 0xFEFF};
// Their neighbours, which are ordinary text.
constexpr wchar_t kSafeNeighbours[] = {0x061B, 0x200A, 0x2010, 0x2027, 0x202F,
                                       0x205F, 0x206A, 0xFEFE, 0x00E9, 0x6444};

TEST(UnsafeCharacter, ListsBidiAndInvisibleCharactersOnly) {
    for (wchar_t c : kUnsafeFormatting) EXPECT_TRUE(IsUnsafeCharacter(c)) << std::hex << int(c);
    for (wchar_t c : kSafeNeighbours) EXPECT_FALSE(IsUnsafeCharacter(c)) << std::hex << int(c);
}

TEST(TerminalSafe, EscapesBidiAndInvisibleCharacters) {
    const struct {
        std::wstring_view text;
        const char* terminal;
        const char* json;
    } cases[] = {
        {L"\u202Eevil\u202Cgnp.exe", "\\u{202E}evil\\u{202C}gnp.exe",
         "\"\\u202Eevil\\u202Cgnp.exe\""},
        {L"a\u200Bb", "a\\u{200B}b", "\"a\\u200Bb\""},
        {L"\uFEFFname", "\\u{FEFF}name", "\"\\uFEFFname\""},
        {L"line\u2028two", "line\\u{2028}two", "\"line\\u2028two\""},
        {L"\u061C\u2066x\u2069", "\\u{061C}\\u{2066}x\\u{2069}", "\"\\u061C\\u2066x\\u2069\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TerminalSafe(c.text), c.terminal);
        EXPECT_EQ(CsvField(c.text), c.terminal);
        EXPECT_EQ(JsonString(c.text), c.json);
    }
}

TEST(CsvField, FormulaCellsGetALeadingApostrophePlainNumbersDoNot) {
    const struct {
        std::wstring_view text;
        const char* field;
    } cases[] = {
        {L"=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""},
        {L"+cmd", "'+cmd"},
        {L"-2+3", "'-2+3"},
        {L"@SUM(A1)", "'@SUM(A1)"},
        {L"\tlead", "'\\x09lead"},
        {L"\rlead", "'\\x0Dlead"},
        {L"-", "'-"},
        {L"-1", "-1"},
        {L"+5", "+5"},
        {L"-0.5", "-0.5"},
        {L"554", "554"},
        {L"a=b", "a=b"},
        {L"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(CsvField(c.text), c.field) << TerminalSafe(c.text);
}

TEST(NeutraliseForDisplay, IsolatesTheTextAndShowsControlsAsMarks) {
    EXPECT_EQ(NeutraliseForDisplay(L"\u202Eevil\u202Cgnp.exe"),
              L"\u2068\u27E8U+202E\u27E9evil\u27E8U+202C\u27E9gnp.exe\u2069");
    EXPECT_EQ(NeutraliseForDisplay(L"Door\x1B"), L"\u2068Door\u27E8U+001B\u27E9\u2069");
    EXPECT_EQ(NeutraliseForDisplay(L"\u6444"), L"\u2068\u6444\u2069");
    EXPECT_EQ(NeutraliseForDisplay(L""), L"\u2068\u2069");
}

TEST(JsonString, ReadsBackToTheSameText) {
    const std::wstring_view texts[] = {
        L"",
        L"plain",
        L"say \"hi\"\\",
        L"\x01\x1F\x7F\x85",
        L"\u202Eevil\u202C",
        L"\u200B\uFEFF\u2028",
        L"\u6444\u50CF",
        L"\U0001F600",
        L"/slash\ttab",
    };
    for (std::wstring_view text : texts) {
        const std::string json = JsonString(text);
        size_t consumed = 0;
        EXPECT_EQ(test::ReadJsonString(json, consumed), std::wstring(text)) << json;
        EXPECT_EQ(consumed, json.size()) << json;
    }
}

TEST(JsonString, CharactersWithoutAUtf8FormBecomeTheReplacementCharacter) {
    const wchar_t lone_surrogate[] = {L'a', static_cast<wchar_t>(0xD800), L'b', 0};
    EXPECT_EQ(JsonString(lone_surrogate),
              "\"a\xEF\xBF\xBD"
              "b\"");
    // Values past U+10FFFF exist only where wchar_t has 32 bits.
    if constexpr (sizeof(wchar_t) == 4) {
        const wchar_t out_of_range[] = {static_cast<wchar_t>(0x110000), static_cast<wchar_t>(-1),
                                        0};
        EXPECT_EQ(JsonString(out_of_range), "\"\xEF\xBF\xBD\xEF\xBF\xBD\"");
        EXPECT_EQ(TerminalSafe(out_of_range), "\\u{110000}\\u{FFFFFFFF}");
    }
}

}  // namespace
}  // namespace vorlisk
