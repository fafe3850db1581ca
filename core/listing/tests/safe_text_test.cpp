#include "core/listing/safe_text.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace vorlisk
