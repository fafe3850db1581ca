// SPDX-License-Identifier: MIT
#include "core/common/leading_integer.h"

#include <gtest/gtest.h>

namespace vorlisk {
namespace {

// Runs one table of texts through the wide and the narrow overload of ReadLeadingInteger, so both
// must agree on blanks, signs, trailing letters, texts without a number and clamping to the
// int32_t range.
TEST(ReadLeadingInteger, ReadsLikeAtoi) {
    struct Case {
        const wchar_t* text;
        int32_t value;
    };
    const Case cases[] = {
        {L"8080", 8080},
        {L"  81", 81},
        {L"+90", 90},
        {L"-5", -5},
        {L"80abc", 80},
        {L"", 0},
        {L"http", 0},
        {L" - 5", 0},
        {L"99999999999", 2147483647},
        {L"-99999999999", -2147483647 - 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadLeadingInteger(std::wstring_view(c.text)), c.value) << c.text;
        // The table is plain ASCII, so narrowing each character to one char loses nothing.
        const std::wstring wide(c.text);
        EXPECT_EQ(ReadLeadingInteger(std::string(wide.begin(), wide.end())), c.value) << c.text;
    }
}

}  // namespace
}  // namespace vorlisk
