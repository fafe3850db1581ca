// SPDX-License-Identifier: MIT
#include "core/listing/safe_text.h"

#include <gtest/gtest.h>

#include "core/listing/invisible_characters.h"
#include "core/listing/tests/json_text_reader.h"

namespace vorlisk {
namespace {

// Pins the exact text that each output form gives for hostile and ordinary input. The forms share
// one test for unsafe characters, so the range table and its look-up are checked by themselves,
// over the whole code space, and the writers by examples that include both sides of each decision.
// JSON is also read back through a separate strict reader, which catches output that looks right
// but does not parse. Expected values are written as UTF-8 bytes, so they do not depend on a
// locale.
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
    // A line break does not cause quoting: it is escaped to \x0A before the field is searched for
    // separators, so a row stays on one line.
    EXPECT_EQ(CsvField(L"line\nend"), "line\\x0Aend");
}

// Bidirectional and invisible formatting characters, controls, separators and default
// ignorable characters (fillers, variation selectors, tags), at both ends of ranges.
constexpr char32_t kUnsafe[] = {0x0000, 0x001F,  0x007F,  0x009F,  0x00AD,  0x034F,  0x061C,
                                0x115F, 0x1160,  0x17B4,  0x180E,  0x200B,  0x200F,  0x2028,
                                0x2029, 0x202A,  0x202E,  0x2060,  0x2065,  0x2066,  0x2069,
                                0x206F, 0x3164,  0xFE00,  0xFE0F,  0xFEFF,  0xFFA0,  0xFFF9,
                                0xFFFB, 0x1D173, 0x1D17A, 0xE0000, 0xE0001, 0xE0041, 0xE0FFF};
// Their neighbours, which are ordinary text.
constexpr char32_t kSafeNeighbours[] = {
    0x0020, 0x007E, 0x00A0, 0x00AC,  0x00AE,  0x034E,  0x0350,  0x061B, 0x115E, 0x1161,
    0x17B6, 0x200A, 0x2010, 0x2027,  0x202F,  0x205F,  0x2070,  0x3163, 0x3165, 0xFE10,
    0xFEFE, 0xFFA1, 0xFFFC, 0x1D172, 0x1D17B, 0xE1000, 0x1F600, 0x00E9, 0x6444};

TEST(UnsafeCharacter, ListsInvisibleCharactersOnly) {
    // The cast makes a failure print the code point as a hex number.
    for (char32_t c : kUnsafe) EXPECT_TRUE(IsUnsafeCharacter(c)) << std::hex << unsigned(c);
    for (char32_t c : kSafeNeighbours)
        EXPECT_FALSE(IsUnsafeCharacter(c)) << std::hex << unsigned(c);
}

TEST(UnsafeCharacter, EveryCharacterOfTheTableAndNoneBetween) {
    const auto ranges = InvisibleCharacterRanges();
    // With an empty table the loop would not run, and the last check would pass for a look-up that
    // finds nothing.
    ASSERT_FALSE(ranges.empty());
    char32_t next = 0;  // the first code point not yet looked at
    for (const CodePointRange& range : ranges) {
        // Sorted and apart: the look-up's binary search needs it.
        ASSERT_LE(range.first, range.last);
        // After the first range `next` is one past the previous end, so "greater" demands a gap of
        // at least one code point. After a range that ends at 0x1F, `next` is 0x20: a range from
        // 0x20 fails here, one from 0x7F passes. Zero is let through for a table that starts at
        // U+0000.
        ASSERT_TRUE(next == 0 || range.first > next) << std::hex << unsigned(range.first);
        for (char32_t c = next; c < range.first; ++c)
            ASSERT_FALSE(IsUnsafeCharacter(c)) << std::hex << unsigned(c);
        for (char32_t c = range.first; c <= range.last; ++c)
            ASSERT_TRUE(IsUnsafeCharacter(c)) << std::hex << unsigned(c);
        next = range.last + 1;
    }
    // The tail after the last range. Together with the loops above, each code point up to U+10FFFF
    // is looked at once.
    for (char32_t c = next; c <= 0x10FFFF; ++c) ASSERT_FALSE(IsUnsafeCharacter(c)) << unsigned(c);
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
        {L"soft\u00ADhyphen", "soft\\xADhyphen", "\"soft\\u00ADhyphen\""},
        {L"\u3164\uFFA0\u115F", "\\u{3164}\\u{FFA0}\\u{115F}", "\"\\u3164\\uFFA0\\u115F\""},
        {L"\u2764\uFE0F", "\xE2\x9D\xA4\\u{FE0F}", "\"\xE2\x9D\xA4\\uFE0F\""},
        // Beyond U+FFFF (a surrogate pair where wchar_t has 16 bits); JSON needs the pair.
        {L"tag\U000E0041", "tag\\u{E0041}", "\"tag\\uDB40\\uDC41\""},
        {L"\U0001D173beam", "\\u{1D173}beam", "\"\\uD834\\uDD73beam\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TerminalSafe(c.text), c.terminal);
        // A CSV field equals the terminal form here because no text starts like a formula or holds
        // a comma, semicolon or quote. A new case that does needs a column of its own.
        EXPECT_EQ(CsvField(c.text), c.terminal);
        // For U+E0041, 0xE0041 - 0x10000 is 0xD0041. Its upper bits, 0x340, give DB40 and its low
        // ten, 0x41, give DC41.
        EXPECT_EQ(JsonString(c.text), c.json);
    }
}

TEST(CsvField, FormulaCellsGetALeadingApostrophePlainNumbersDoNot) {
    // The formula test sees the raw text and the escaping comes after, so a leading tab earns the
    // apostrophe although it is written as \x09. A lone "-" has no digit and "-2+3" has a second
    // sign, so neither is a plain number; " -1" is one once its blank is skipped, and keeps that
    // blank.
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
        // Blanks before the formula do not stop it.
        {L" =1+1", "' =1+1"},
        {L"   @A1", "'   @A1"},
        {L" \t=1", "' \\x09=1"},
        {L" -1", " -1"},
        {L" ", " "},
        // A semicolon or comma always quotes, so a reader that splits there sees one cell.
        {L"a;=1", "\"a;=1\""},
        {L"a,=1", "\"a,=1\""},
        {L";", "\";\""},
        {L"=1;2", "\"'=1;2\""},
    };
    // The message goes through TerminalSafe because some of these texts hold raw controls.
    for (const auto& c : cases) EXPECT_EQ(CsvField(c.text), c.field) << TerminalSafe(c.text);
}

TEST(SpreadsheetCell, DefusesFormulasAsACsvFieldDoesWithoutQuoting) {
    const struct {
        std::wstring_view text;
        const char* cell;
    } cases[] = {
        {L"=1+1", "'=1+1"}, {L" +cmd", "' +cmd"}, {L"-5", "-5"},
        {L"a;=1", "a;=1"},  {L"a,b", "a,b"},      {L"Tab\there", "Tab\\x09here"},
    };
    // Separators pass unquoted: only AppendCsvField looks for them, after this form is built.
    for (const auto& c : cases) EXPECT_EQ(SpreadsheetCell(c.text), c.cell) << TerminalSafe(c.text);
}

TEST(NeutraliseForDisplay, IsolatesTheTextAndShowsControlsAsMarks) {
    // The marks replace the two overrides, while the isolate pair around the text is added by the
    // function itself, even around an empty text.
    EXPECT_EQ(NeutraliseForDisplay(L"\u202Eevil\u202Cgnp.exe"),
              L"\u2068\u27E8U+202E\u27E9evil\u27E8U+202C\u27E9gnp.exe\u2069");
    EXPECT_EQ(NeutraliseForDisplay(L"Door\x1B"), L"\u2068Door\u27E8U+001B\u27E9\u2069");
    EXPECT_EQ(NeutraliseForDisplay(L"\u6444"), L"\u2068\u6444\u2069");
    EXPECT_EQ(NeutraliseForDisplay(L""), L"\u2068\u2069");
    // Four digits are a minimum, so U+E0041 shows five. Where wchar_t has 16 bits its two units
    // must give a single mark.
    EXPECT_EQ(NeutraliseForDisplay(L"a\u00ADb\U000E0041"),
              L"\u2068a\u27E8U+00AD\u27E9b\u27E8U+E0041\u27E9\u2069");
}

TEST(JsonString, ReadsBackToTheSameText) {
    // Each text has a UTF-8 form. A lone surrogate would not fit here: it is written as U+FFFD and
    // reads back changed.
    const std::wstring_view texts[] = {
        L"",
        L"plain",
        L"say \"hi\"\\",
        L"\x01\x1F\x7F\x85",
        L"\u202Eevil\u202C",
        L"\u200B\uFEFF\u2028",
        L"\u6444\u50CF",
        L"\U0001F600",
        L"\U000E0041\U0001D173",
        L"/slash\ttab",
    };
    for (std::wstring_view text : texts) {
        const std::string json = JsonString(text);
        size_t consumed = 0;
        EXPECT_EQ(test::ReadJsonString(json, consumed), std::wstring(text)) << json;
        // The literal must end where the output ends, so nothing may follow the closing quote.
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
        // -1 becomes 0xFFFFFFFF as a char32_t, the largest value the escape has to hold.
        const wchar_t out_of_range[] = {static_cast<wchar_t>(0x110000), static_cast<wchar_t>(-1),
                                        0};
        EXPECT_EQ(JsonString(out_of_range), "\"\xEF\xBF\xBD\xEF\xBF\xBD\"");
        // The terminal form still shows which value it was, where JSON gives the same U+FFFD for
        // both.
        EXPECT_EQ(TerminalSafe(out_of_range), "\\u{110000}\\u{FFFFFFFF}");
    }
}

}  // namespace
}  // namespace vorlisk
