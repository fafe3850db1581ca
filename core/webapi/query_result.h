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
};

// A short English text for the operator, e.g. "the device refused the user name or password".
const char* DescribeQueryStatus(QueryStatus status);

struct DeviceAnswer {
    QueryStatus status = QueryStatus::kOk;  // kOk: `text` holds the answer's body
    std::wstring text;
};

// Maps the transport outcome and a 401 to a status; otherwise decodes the body from the
// device text encoding (empty: the locale's).
DeviceAnswer ReadDeviceAnswer(const HttpResponse& response, const std::string& encoding);

// Everything after the first occurrence of `marker`, up to the end; nullopt when absent.
std::optional<std::wstring> ValueAfterMarker(std::wstring_view text, std::wstring_view marker);

}  // namespace vorlisk
