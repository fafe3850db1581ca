// SPDX-License-Identifier: MIT
// The byte form of saved column widths, without Qt.
#include "ui/column_width_codec.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

TEST(ColumnWidthCodec, LettersRoundTrip) {
    const std::string bytes = "\x02\x00\x00\x00\xff\x10"s;
    const std::u16string text = EncodeProfileLetters(bytes);
    EXPECT_EQ(text, u"CAAAAAAAPPAB");
    EXPECT_EQ(DecodeProfileLetters(text), bytes);
}

TEST(ColumnWidthCodec, EveryByteValueHasItsLetterPair) {
    const std::string bytes = "\x00\x01\x7f\x80\xff"s;
    EXPECT_EQ(EncodeProfileLetters(bytes), u"AABAPHAIPP");
    EXPECT_EQ(DecodeProfileLetters(u"AABAPHAIPP"), bytes);
}

TEST(ColumnWidthCodec, RefusesTextsThatAreNotLetterPairs) {
    for (std::u16string_view text : {u"A", u"ABC", u"AQ", u"aA", u"ab", u"A@", u"AB\u0100A"})
        EXPECT_FALSE(DecodeProfileLetters(text)) << text.size();
}

TEST(ColumnWidthCodec, WidthsOnlyForTheCountAsked) {
    const std::string two = "\x02\x00\x00\x00\x50\x00\x00\x00\x00\x01\x00\x00"s;
    EXPECT_EQ(DecodeColumnWidths(two, 2), (std::vector<int>{80, 256}));
    const struct {
        const char* what;
        std::string value;
        int count;
    } refused[] = {
        {"another count", two, 3},
        {"shorter than its count", two.substr(0, 8), 2},
        {"no count", "\x02\x00"s, 2},
        {"a negative width", "\x01\x00\x00\x00\x00\x00\x00\x80"s, 1},
        {"a negative count", "\xff\xff\xff\xff"s, -1},
    };
    for (const auto& c : refused) EXPECT_FALSE(DecodeColumnWidths(c.value, c.count)) << c.what;
}

}  // namespace
