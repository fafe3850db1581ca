// SPDX-License-Identifier: MIT
#pragma once
// How a vb.htm query ended, as a value the window and the CLI turn into their messages.
#include <optional>
#include <string>
#include <string_view>

#include "core/webapi/http_client.h"

namespace vorlisk {

enum class QueryStatus {
    kOk,
    kInvalidHost,         // the row's IP text is not a dotted address: nothing sent
    kUnreachable,         // refused or unreachable
    kTimedOut,            // no connection or no answer in time
    kNoAnswer,            // the send failed, or the device closed without a byte
    kRefusedCredentials,  // the device answered 401
    kMarkerMissing,       // an answer, but without the expected value
    kRequestTooLong,
    kAnswerEndedEarly,  // the connection closed before the answer was whole by its framing
    kAnswerTooLong,     // the answer reached the response cap before it was whole
    kInvalidUser,       // the HTTP user name holds a control character: nothing sent
    kCancelled,         // the operator stopped it; no answer is used
};

// Why a user name that HttpUserIsSendable refuses is not used.
inline constexpr char kHttpUserRefusal[] =
    "the HTTP user name holds a control character (such as a line break)";

// A short English text for the operator, e.g. "the device refused the user name or password".
const char* DescribeQueryStatus(QueryStatus status);

struct DeviceAnswer {
    QueryStatus status = QueryStatus::kOk;  // kOk: `text` holds the answer's body
    std::wstring text;
    bool cut_off = false;  // a time-out ended the answer, not the device
    // Cut off while more was due (its length unmet, or still arriving at the time limit): a
    // value counts only once a line end closes it.
    bool maybe_unfinished = false;
};

// Maps the transport outcome and a 401 to a status; otherwise decodes the body from the
// device text encoding (empty: the locale's).
DeviceAnswer ReadDeviceAnswer(const HttpResponse& response, const std::string& encoding);

// Everything after the first occurrence of `marker`, up to the end; nullopt when absent.
std::optional<std::wstring> ValueAfterMarker(std::wstring_view text, std::wstring_view marker);

// What a query without its value reports: a time-out when one ended the answer.
QueryStatus MissingValueStatus(const DeviceAnswer& answer);

// The longest value kept: a device that sends a megabyte after the marker is shown a screenful.
constexpr size_t kMaxAnswerValueChars = 4096;

struct AnswerValue {
    QueryStatus status = QueryStatus::kOk;
    std::wstring value;  // after the marker up to its CR, LF or NUL; empty unless status is kOk
    bool cut = false;    // the value was longer than kMaxAnswerValueChars: only its start is kept
};

// The value after `marker` in an answer, once it is complete in what arrived, cut to
// kMaxAnswerValueChars characters.
AnswerValue FindAnswerValue(const DeviceAnswer& answer, std::wstring_view marker);

}  // namespace vorlisk
