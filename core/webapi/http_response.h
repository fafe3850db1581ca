// SPDX-License-Identifier: MIT
#pragma once
// What a device answered: the whole byte stream, with just enough HTTP reading to find the body
// and to know when a keep-alive answer is complete.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vorlisk {

// The status code when `response` starts with an HTTP status line.
std::optional<int> HttpStatusCode(std::string_view response);

// Header lines may end in CR LF or in a bare LF. A "Transfer-Encoding: chunked" body is decoded
// (as far as it arrived); a body that breaks the chunk framing is kept as it came.

// After the header block when `response` starts with a status line (empty while the header
// block is incomplete); otherwise the whole response, since some devices answer bare text.
std::string HttpBody(std::string_view response);

// True once a response with a status line has its header block and all Content-Length bytes,
// or its last chunk and the empty line after it.
bool HttpResponseComplete(std::string_view response);

// HttpResponseComplete for a response that grows as it arrives: each call reads only what came
// since the last one, so asking after every read stays linear in the response.
class HttpCompletion {
  public:
    HttpCompletion();
    ~HttpCompletion();
    HttpCompletion(const HttpCompletion&) = delete;
    HttpCompletion& operator=(const HttpCompletion&) = delete;

    // `response`: all received so far, the earlier calls' bytes with more appended.
    bool Complete(std::string_view response);

  private:
    struct Progress;
    std::unique_ptr<Progress> progress_;
};

// True while a response is known to lack bytes: its header block is incomplete, it names a
// Content-Length that has not all arrived, or its chunks have not ended. Bare text and a
// response without a length never are.
bool HttpDeclaredLengthUnmet(std::string_view response);

}  // namespace vorlisk
