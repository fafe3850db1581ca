// SPDX-License-Identifier: MIT
#include "core/webapi/percent_encoding.h"

#include <gtest/gtest.h>

namespace vorlisk {
namespace {

TEST(PercentEncodeValue, EncodesWhatCouldBreakOrExtendTheRequest) {
    struct Case {
        const char* value;
        const char* expected;
    };
    const Case cases[] = {
        {"plain-ID_1.x~", "plain-ID_1.x~"},
        {"two words", "two%20words"},
        {"  ", "%20%20"},
        {"a&hkp2pserverurl=evil", "a%26hkp2pserverurl=evil"},
        {"line\r\nHost: x", "line%0D%0AHost:%20x"},
        {"p2p.example.net:8000/path", "p2p.example.net:8000/path"},
        {"100%", "100%25"},
        {"a+b", "a%2Bb"},  // a form-style decoder would read a raw "+" as a blank
        {"\"#<>\\^`{|}", "%22%23%3C%3E%5C%5E%60%7B%7C%7D"},
        {"\x7f\x01", "%7F%01"},
        {"\xe5\x85\xac", "%E5%85%AC"},  // non-ASCII bytes as they are in the device encoding
    };
    for (const Case& c : cases) EXPECT_EQ(PercentEncodeValue(c.value), c.expected) << c.value;
}

// The view is given its length of 3, as a plain literal would end at the zero byte.
TEST(PercentEncodeValue, KeepsAZeroByte) {
    EXPECT_EQ(PercentEncodeValue(std::string_view("a\0b", 3)), "a%00b");
}

}  // namespace
}  // namespace vorlisk
