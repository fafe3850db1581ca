// SPDX-License-Identifier: MIT
#include "core/webapi/http_response.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <memory>

namespace vorlisk {
namespace {

// A line of the head, ended by LF or CR LF: some devices end their header lines with a bare LF.
struct Line {
    std::string_view text;  // without its line end
    size_t next = 0;        // where the next line starts
};

// Where the line at `at` ends. The first bytes are looked at one by one: a chunked body of many
// small chunks is mostly short lines, on which a library search costs more than it saves.
size_t LineEnd(std::string_view text, size_t at) {
    constexpr size_t kShortLine = 8;
    const size_t short_end = std::min(text.size(), at + kShortLine);
    for (size_t i = at; i < short_end; ++i)
        if (text[i] == '\n')
            return i;
    return text.find('\n', short_end);
}

std::optional<Line> LineAt(std::string_view text, size_t at) {
    const size_t end = LineEnd(text, at);
    if (end == std::string_view::npos)
        return std::nullopt;
    std::string_view line = text.substr(at, end - at);
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    return Line{line, end + 1};
}

// Where the body starts: after the first empty line. `scanned` is where the search resumes: the
// lines before it are known not to be empty, so a head that arrives piece by piece is read once.
std::optional<size_t> BodyStart(std::string_view response, size_t& scanned) {
    for (;;) {
        const auto line = LineAt(response, scanned);
        if (!line)
            return std::nullopt;
        scanned = line->next;
        if (line->text.empty())
            return line->next;
    }
}

std::optional<size_t> BodyStart(std::string_view response) {
    size_t scanned = 0;
    return BodyStart(response, scanned);
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// The value of the first header line named `name` (with its colon, any case).
std::optional<std::string_view> HeaderValue(std::string_view head, std::string_view name) {
    for (size_t at = 0;;) {
        const auto line = LineAt(head, at);
        if (!line)
            return std::nullopt;
        if (StartsWithIgnoringCase(line->text, name))
            return TrimBlanks(line->text.substr(name.size()));
        at = line->next;
    }
}

// Leading digits of `kBase` (10 or 16); nullopt without one, or past the largest size.
template <unsigned kBase>
std::optional<size_t> LeadingNumber(std::string_view text) {
    size_t value = 0;
    size_t digits = 0;
    constexpr size_t largest_before_digit = SIZE_MAX / kBase;
    for (; digits < text.size(); ++digits) {
        // Plain comparisons, not the locale's: this runs once per chunk of a chunked body.
        const char c = text[digits];
        unsigned digit = 0;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (kBase == 16 && c >= 'a' && c <= 'f')
            digit = static_cast<unsigned>(c - 'a' + 10);
        else if (kBase == 16 && c >= 'A' && c <= 'F')
            digit = static_cast<unsigned>(c - 'A' + 10);
        else
            break;
        if (value > largest_before_digit || value * kBase > SIZE_MAX - digit)
            return std::nullopt;
        value = value * kBase + digit;
    }
    return digits == 0 ? std::nullopt : std::optional(value);
}

std::optional<size_t> ContentLength(std::string_view head) {
    auto value = HeaderValue(head, "content-length:");
    return value ? LeadingNumber<10>(*value) : std::nullopt;
}

bool IsChunked(std::string_view head) {
    auto value = HeaderValue(head, "transfer-encoding:");
    return value && StartsWithIgnoringCase(*value, "chunked");
}

enum class ChunkedState {
    kComplete,    // the last chunk and the trailer's empty line have arrived
    kIncomplete,  // more is due
    kMalformed,   // not chunked framing: waiting cannot help
};

// Where a walk of the chunks resumes: the start of a size line, or of a trailer line.
struct ChunkCursor {
    size_t at = 0;
    bool in_trailer = false;
};

// Walks the chunks of `body` from `cursor`, appending their data (as far as it arrived) to `out`
// when given. The cursor moves past every chunk that arrived whole, so a walk resumed after more
// arrived costs only the new bytes; one that appends starts from a fresh cursor.
ChunkedState WalkChunks(std::string_view body, std::string* out, ChunkCursor& cursor) {
    for (;;) {
        const auto line = LineAt(body, cursor.at);
        if (!line)
            return ChunkedState::kIncomplete;
        if (cursor.in_trailer) {
            // Trailer lines up to an empty one.
            if (line->text.empty())
                return ChunkedState::kComplete;
            cursor.at = line->next;
            continue;
        }
        const auto size = LeadingNumber<16>(line->text);
        if (!size)
            return ChunkedState::kMalformed;
        if (*size == 0) {
            cursor = {line->next, true};
            continue;
        }
        const size_t data_at = line->next;
        const std::string_view data = body.substr(data_at, std::min(*size, body.size() - data_at));
        if (out)
            out->append(data);
        if (data.size() < *size)
            return ChunkedState::kIncomplete;
        const auto end = LineAt(body, data_at + *size);
        if (!end)
            return ChunkedState::kIncomplete;
        if (!end->text.empty())
            return ChunkedState::kMalformed;
        cursor.at = end->next;
    }
}

ChunkedState WalkChunks(std::string_view body, std::string* out) {
    ChunkCursor cursor;
    return WalkChunks(body, out, cursor);
}

struct Framing {
    std::optional<size_t> body_start;  // nullopt while the head is incomplete
    bool chunked = false;
    std::optional<size_t> content_length;
};

// Nullopt for bare text, which has no framing.
std::optional<Framing> ReadFraming(std::string_view response) {
    if (!HttpStatusCode(response))
        return std::nullopt;
    Framing framing;
    framing.body_start = BodyStart(response);
    if (framing.body_start) {
        const std::string_view head = response.substr(0, *framing.body_start);
        framing.chunked = IsChunked(head);
        framing.content_length = ContentLength(head);
    }
    return framing;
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

std::string HttpBody(std::string_view response) {
    const auto framing = ReadFraming(response);
    if (!framing)
        return std::string(response);
    if (!framing->body_start)
        return {};
    const std::string_view body = response.substr(*framing->body_start);
    if (!framing->chunked)
        return std::string(body);
    std::string data;
    data.reserve(body.size());
    if (WalkChunks(body, &data) == ChunkedState::kMalformed)
        return std::string(body);  // not chunked after all: the bytes as they came
    return data;
}

bool HttpResponseComplete(std::string_view response) {
    return HttpCompletion().Complete(response);
}

struct HttpCompletion::Progress {
    size_t head_scanned = 0;
    size_t line_end_searched = 0;  // no line end before this: a long head line is searched once
    std::optional<size_t> body_start;
    bool chunked = false;
    std::optional<size_t> content_length;
    ChunkCursor chunks;
};

HttpCompletion::HttpCompletion() : progress_(std::make_unique<Progress>()) {}
HttpCompletion::~HttpCompletion() = default;

bool HttpCompletion::Complete(std::string_view response) {
    Progress& p = *progress_;
    if (!p.body_start) {
        if (!HttpStatusCode(response))
            return false;
        const size_t from = std::max(p.head_scanned, p.line_end_searched);
        if (response.find('\n', from) == std::string_view::npos) {
            p.line_end_searched = response.size();
            return false;
        }
        p.body_start = BodyStart(response, p.head_scanned);
        if (!p.body_start)
            return false;
        const std::string_view head = response.substr(0, *p.body_start);
        p.chunked = IsChunked(head);
        p.content_length = ContentLength(head);
    }
    const std::string_view body = response.substr(*p.body_start);
    if (p.chunked)
        return WalkChunks(body, nullptr, p.chunks) == ChunkedState::kComplete;
    return p.content_length && body.size() >= *p.content_length;
}

bool HttpDeclaredLengthUnmet(std::string_view response) {
    const auto framing = ReadFraming(response);
    if (!framing)
        return false;
    if (!framing->body_start)
        return true;
    const std::string_view body = response.substr(*framing->body_start);
    if (framing->chunked)
        return WalkChunks(body, nullptr) == ChunkedState::kIncomplete;
    return framing->content_length && body.size() < *framing->content_length;
}

}  // namespace vorlisk
