// SPDX-License-Identifier: MIT
#include "core/webapi/http_response.h"

#include <gtest/gtest.h>

namespace vorlisk {
namespace {

// Fed one byte more at a time, the resuming check agrees with the one-shot one on every prefix
// up to the first complete one.
void ExpectSameCompletionByteByByte(std::string_view response) {
    HttpCompletion completion;
    for (size_t size = 0; size <= response.size(); ++size) {
        const std::string_view prefix = response.substr(0, size);
        const bool complete = completion.Complete(prefix);
        ASSERT_EQ(complete, HttpResponseComplete(prefix)) << prefix;
        if (complete)
            return;
    }
}

TEST(HttpResponse, StatusBodyAndCompleteness) {
    struct Case {
        const char* response;
        std::optional<int> status;
        const char* body;
        bool complete;
        bool length_unmet;
    };
    const Case cases[] = {
        {"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nOK", 200, "OK", true, false},
        {"HTTP/1.1 200 OK\r\ncontent-length:  5\r\n\r\nOK", 200, "OK", false, true},
        {"HTTP/1.0 401 Unauthorized\r\n\r\nno", 401, "no", false,
         false},  // no length: read to close
        {"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n", 200, "", false,
         true},  // header block unfinished
        {"HTTP/1.0 200 OK\nServer: cam\n\nfirmwareversion=V1.2\n", 200, "firmwareversion=V1.2\n",
         false, false},  // bare line feeds
        {"HTTP/1.0 200 OK\n\nbody\r\n\r\nmore", 200, "body\r\n\r\nmore", false, false},
        {"HTTP/1.1 200 OK\r\nContent-Length: x\r\n\r\nOK", 200, "OK", false, false},
        {"firmwareversion=1.0\r\n", std::nullopt, "firmwareversion=1.0\r\n", false, false},  // bare
        {"HTTP/1.1 2x0 OK\r\n\r\nbody", std::nullopt, "HTTP/1.1 2x0 OK\r\n\r\nbody", false, false},
        {"", std::nullopt, "", false, false},
        // Bare line feeds do not hide the length.
        {"HTTP/1.0 200 OK\nServer: cam\nContent-Length: 2\n\nOK", 200, "OK", true, false},
        {"HTTP/1.0 200 OK\nContent-Length: 5\n\nOK", 200, "OK", false, true},
        {"HTTP/1.1 200 OK\r\nContent-Length:2\n\r\nOK", 200, "OK", true, false},
        {"HTTP/1.0 200 OK\nContent-Length: 2\n", 200, "", false, true},
        // Chunked bodies are decoded; the last chunk and an empty line end them.
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
         "5\r\nfirmw\r\n0b\r\nareversion=\r\n4;x=1\r\nV1.2\r\n0\r\n\r\n",
         200, "firmwareversion=V1.2", true, false},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\nX-Sum: 1\r\n\r\n",
         200, "abc", true, false},
        {"HTTP/1.0 200 OK\ntransfer-encoding:  Chunked\n\n3\nabc\n0\n\n", 200, "abc", true, false},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nContent-Length: 1\r\n\r\n"
         "3\r\nabc\r\n0\r\n\r\n",
         200, "abc", true, false},  // the chunks, not the length
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nfir", 200, "fir", false, true},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nfirmw\r\n", 200, "firmw", false,
         true},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n", 200, "abc",
         false, true},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n", 200, "", false, true},
        // Not chunk framing after all: the body as it came, and no more is awaited.
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nabc\r\n", 200, "zz\r\nabc\r\n",
         false, false},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabcd\r\n0\r\n\r\n", 200,
         "3\r\nabcd\r\n0\r\n\r\n", false, false},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nfffffffffffffffffffff\r\nx", 200,
         "fffffffffffffffffffff\r\nx", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HttpStatusCode(c.response), c.status) << c.response;
        EXPECT_EQ(HttpBody(c.response), c.body) << c.response;
        EXPECT_EQ(HttpResponseComplete(c.response), c.complete) << c.response;
        EXPECT_EQ(HttpDeclaredLengthUnmet(c.response), c.length_unmet) << c.response;
        ExpectSameCompletionByteByByte(c.response);
    }
}

TEST(HttpCompletion, ResumesAcrossReadsOfAnySize) {
    const std::string chunked =
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
        "1\r\n\n\r\n1\r\n\n\r\n0\r\nX-Sum: 1\r\n\r\n";
    for (size_t read = 1; read <= chunked.size(); ++read) {
        HttpCompletion completion;
        size_t taken = 0;
        bool complete = false;
        while (!complete && taken < chunked.size()) {
            taken = std::min(chunked.size(), taken + read);
            complete = completion.Complete(std::string_view(chunked).substr(0, taken));
        }
        EXPECT_TRUE(complete) << read;
        EXPECT_EQ(taken, chunked.size()) << read;
    }
}

}  // namespace
}  // namespace vorlisk
