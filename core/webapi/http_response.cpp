// SPDX-License-Identifier: MIT
#include "core/webapi/http_response.h"

#include <algorithm>
#include <cctype>

namespace vorlisk {
namespace {

// Some devices end their header lines with a bare line feed.
std::optional<size_t> BodyStart(std::string_view response) {
    std::optional<size_t> start;
    for (std::string_view header_end : {std::string_view("\r\n\r\n"), std::string_view("\n\n")}) {
        const size_t end = response.find(header_end);
        if (end != std::string_view::npos && (!start || end + header_end.size() < *start))
            start = end + header_end.size();
    }
    return start;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

std::optional<size_t> ContentLength(std::string_view headers) {
    constexpr std::string_view kName = "content-length:";
    size_t line_start = 0;
    while (line_start < headers.size()) {
        size_t line_end = headers.find("\r\n", line_start);
        if (line_end == std::string_view::npos)
            line_end = headers.size();
        std::string_view line = headers.substr(line_start, line_end - line_start);
        if (StartsWithIgnoringCase(line, kName)) {
            line.remove_prefix(kName.size());
            while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
            size_t value = 0;
            size_t digits = 0;
            for (; digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits]));
                 ++digits) {
                if (value > (SIZE_MAX - 9) / 10)
                    return std::nullopt;
                value = value * 10 + static_cast<size_t>(line[digits] - '0');
            }
            if (digits == 0)
                return std::nullopt;
            return value;
        }
        line_start = line_end + 2;
    }
    return std::nullopt;
}

}  // namespace

std::optional<int> HttpStatusCode(std::string_view response) {
    if (!response.starts_with("HTTP/"))
        return std::nullopt;
    const size_t blank = response.find(' ');
    if (blank == std::string_view::npos || response.size() < blank + 4)
        return std::nullopt;
    int code = 0;
    for (size_t i = blank + 1; i < blank + 4; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(response[i])))
            return std::nullopt;
        code = code * 10 + (response[i] - '0');
    }
    return code;
}

std::string_view HttpBody(std::string_view response) {
    if (!HttpStatusCode(response))
        return response;
    auto start = BodyStart(response);
    return start ? response.substr(*start) : std::string_view();
}

bool HttpResponseComplete(std::string_view response) {
    if (!HttpStatusCode(response))
        return false;
    auto start = BodyStart(response);
    if (!start)
        return false;
    auto length = ContentLength(response.substr(0, *start));
    return length && response.size() - *start >= *length;
}

bool HttpDeclaredLengthUnmet(std::string_view response) {
    if (!HttpStatusCode(response))
        return false;
    auto start = BodyStart(response);
    if (!start)
        return true;
    auto length = ContentLength(response.substr(0, *start));
    return length && response.size() - *start < *length;
}

}  // namespace vorlisk
