// SPDX-License-Identifier: MIT
#include "core/webapi/http_request.h"

#include <gtest/gtest.h>

namespace vorlisk {
namespace {

// Checks the pieces of a request without any network: the port to connect to, the Base64 form of
// the credentials, and the finished text with its size limit. The tests share no state, and most
// run a table of cases through one function. Together they pin down that a port plays two roles: 0
// connects to 80, yet the text still says 0.
TEST(ConnectionPort, EightyOrLessConnectsToEighty) {
    struct Case {
        int32_t port;
        uint16_t expected;
    };
    // The sign has to be tested before the value is narrowed: the low 16 bits of -8080 are 57456,
    // but 80 is expected.
    const Case cases[] = {
        {0, 80},
        {-1, 80},
        {-8080, 80},
        {1, 80},
        {79, 80},
        {80, 80},
        {81, 81},
        {8080, 8080},
        {65535, 65535},
        {65616, 80},  // only the low 16 bits count
        {65536 + 8080, 8080},
    };
    for (const Case& c : cases) EXPECT_EQ(ConnectionPort(c.port), c.expected) << c.port;
}

TEST(Base64, StandardAlphabetWithPadding) {
    struct Case {
        const char* bytes;
        const char* expected;
    };
    // One, two and three bytes give two, one and no padding signs. The last case has bytes above
    // 0x7F, which must be taken as unsigned, and yields the "/" of the alphabet.
    const Case cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foobar", "Zm9vYmFy"},
        {"admin:admin", "YWRtaW46YWRtaW4="},
        {"admin:", "YWRtaW46"},
        {"installer:pa:ss word", "aW5zdGFsbGVyOnBhOnNzIHdvcmQ="},
        {"\xff\xfe\xfd", "//79"},
    };
    for (const Case& c : cases) EXPECT_EQ(Base64(c.bytes), c.expected) << c.bytes;
}

// Only the Host line varies; the path and the credentials are fixed, so callers must format with
// exactly those.
std::string ExpectedRequest(const std::string& host_line) {
    return "GET /vb.htm?paratest=firmwareversion HTTP/1.1\r\n"
           "Accept: image/gif, image/jpeg, */*\r\n"
           "Accept-Language: zh-cn\r\n"
           "Accept-Encoding: gzip, deflate\r\n"
           "Host: " +
           host_line +
           "\r\n"
           "User-Agent: admin;secret \r\n"
           "Connection: Keep-Alive\r\n"
           "Authorization: Basic YWRtaW46c2VjcmV0\r\n"
           "\r\n";
}

TEST(FormatHttpRequest, NineLinesWithThePortAsPassed) {
    const HttpCredentials credentials{"admin", "secret"};
    struct Case {
        int32_t port;
        const char* host_line;
    };
    const Case cases[] = {{0, "10.0.0.5:0"},
                          {79, "10.0.0.5:79"},
                          {80, "10.0.0.5:80"},
                          {8080, "10.0.0.5:8080"},
                          {-3, "10.0.0.5:-3"}};
    for (const Case& c : cases) {
        auto text =
            FormatHttpRequest("10.0.0.5", c.port, "/vb.htm?paratest=firmwareversion", credentials);
        // Stops the test on a refused request, as the next line dereferences the result.
        ASSERT_TRUE(text) << c.port;
        EXPECT_EQ(*text, ExpectedRequest(c.host_line)) << c.port;
    }
}

TEST(FormatHttpRequest, RefusesWhatWouldNotFitTheBuffer) {
    const HttpCredentials credentials{"admin", "admin"};
    // Measures the text with an empty path. The room left under kMaxRequestLength is then filled
    // to the last byte, and a single character more must give no text at all.
    const std::string fixed = *FormatHttpRequest("10.0.0.5", 80, "", credentials);
    const std::string fits(kMaxRequestLength - fixed.size(), 'a');
    EXPECT_EQ(FormatHttpRequest("10.0.0.5", 80, fits, credentials)->size(), kMaxRequestLength);
    EXPECT_FALSE(FormatHttpRequest("10.0.0.5", 80, fits + "a", credentials));
}

}  // namespace
}  // namespace vorlisk
