// SPDX-License-Identifier: MIT
#pragma once
// What a device answered: the whole byte stream, with just enough HTTP reading to find the body
// and to know when a keep-alive answer is complete.
#include <optional>
#include <string>
#include <string_view>

namespace vorlisk {

// The status code when `response` starts with an HTTP status line.
std::optional<int> HttpStatusCode(std::string_view response);

// After the header block when `response` starts with a status line (empty while the header
// block is incomplete); otherwise the whole response, since some devices answer bare text.
std::string_view HttpBody(std::string_view response);

// True once a response with a status line has its header block and all Content-Length bytes.
bool HttpResponseComplete(std::string_view response);

// True while a response is known to lack bytes: its header block is incomplete, or it names a
// Content-Length that has not all arrived. Bare text and a response without a length never are.
bool HttpDeclaredLengthUnmet(std::string_view response);

}  // namespace vorlisk
