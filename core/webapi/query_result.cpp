// SPDX-License-Identifier: MIT
#include "core/webapi/query_result.h"

#include "core/platform/text_codec.h"
#include "core/webapi/http_response.h"

namespace vorlisk {
namespace {

// Turns a raw HTTP exchange into a status and a value in two steps. ReadDeviceAnswer maps
// transport errors, an empty answer and a 401 to a status; otherwise it decodes the body and
// records whether a time-out ended it. FindAnswerValue then takes the text after a marker, ends it
// at a line end or NUL and limits its length. The cut-off flags travel between the steps, so a
// value that is missing or may be incomplete is reported as a time-out.
constexpr int kUnauthorized = 401;

// Cuts `value` to kMaxAnswerValueChars characters, never between the two halves of a surrogate
// pair (a character beyond U+FFFF where wchar_t has 16 bits); true when it was longer.
bool CutLongValue(std::wstring& value) {
    size_t keep = 0;
    size_t characters = 0;
    // `keep` counts wchar_t units and `characters` whole characters: with a 16-bit wchar_t, 4095
    // plain characters and one pair end at keep = 4097.
    for (; keep < value.size() && characters < kMaxAnswerValueChars; ++characters) {
        const bool pair = sizeof(wchar_t) == 2 && value[keep] >= 0xD800 && value[keep] < 0xDC00 &&
                          keep + 1 < value.size() && value[keep + 1] >= 0xDC00 &&
                          value[keep + 1] < 0xE000;
        keep += pair ? 2 : 1;
    }
    if (keep == value.size())
        return false;
    value.resize(keep);
    return true;
}

QueryStatus FromHttpError(HttpError error) {
    switch (error) {
        case HttpError::kNone:
            return QueryStatus::kOk;
        case HttpError::kInvalidHost:
            return QueryStatus::kInvalidHost;
        case HttpError::kRequestTooLong:
            return QueryStatus::kRequestTooLong;
        case HttpError::kInvalidUser:
            return QueryStatus::kInvalidUser;
        case HttpError::kConnectFailed:
            return QueryStatus::kUnreachable;
        case HttpError::kTimedOut:
            return QueryStatus::kTimedOut;
        case HttpError::kSendFailed:
            return QueryStatus::kNoAnswer;
        case HttpError::kStopped:
            return QueryStatus::kCancelled;
    }
    return QueryStatus::kNoAnswer;
}

}  // namespace

const char* DescribeQueryStatus(QueryStatus status) {
    switch (status) {
        case QueryStatus::kOk:
            return "ok";
        case QueryStatus::kInvalidHost:
            return "the device's IP address is not a dotted IPv4 address";
        case QueryStatus::kUnreachable:
            return "the device cannot be reached (connection refused or no route)";
        case QueryStatus::kTimedOut:
            return "the device did not answer in time";
        case QueryStatus::kNoAnswer:
            return "the device closed the connection without an answer";
        case QueryStatus::kRefusedCredentials:
            return "the device refused the HTTP user name or password";
        case QueryStatus::kMarkerMissing:
            return "the device's answer does not hold the value";
        case QueryStatus::kRequestTooLong:
            return "the request is too long for the device";
        case QueryStatus::kAnswerEndedEarly:
            return "the device's answer ended early";
        case QueryStatus::kAnswerTooLong:
            return "the device's answer is too long";
        case QueryStatus::kInvalidUser:
            return kHttpUserRefusal;
        case QueryStatus::kCancelled:
            return "cancelled";
    }
    return "unknown failure";
}

DeviceAnswer ReadDeviceAnswer(const HttpResponse& response, const std::string& encoding) {
    DeviceAnswer answer;
    answer.status = FromHttpError(response.error);
    if (answer.status != QueryStatus::kOk)
        return answer;
    if (response.bytes.empty()) {
        answer.status = QueryStatus::kNoAnswer;
        return answer;
    }
    if (HttpStatusCode(response.bytes) == kUnauthorized) {
        answer.status = QueryStatus::kRefusedCredentials;
        return answer;
    }
    if (response.shortfall != HttpShortfall::kNone) {
        answer.status = response.shortfall == HttpShortfall::kTooLong
                            ? QueryStatus::kAnswerTooLong
                            : QueryStatus::kAnswerEndedEarly;
        return answer;
    }
    answer.text = DecodeToWide(HttpBody(response.bytes), encoding).value_or(std::wstring());
    answer.cut_off = response.cut_off != HttpCutOff::kNone;
    answer.maybe_unfinished =
        response.cut_off == HttpCutOff::kWholeExchange ||
        (response.cut_off == HttpCutOff::kIdleWait && HttpDeclaredLengthUnmet(response.bytes));
    return answer;
}

std::optional<std::wstring> ValueAfterMarker(std::wstring_view text, std::wstring_view marker) {
    const size_t at = text.find(marker);
    if (at == std::wstring_view::npos)
        return std::nullopt;
    return std::wstring(text.substr(at + marker.size()));
}

QueryStatus MissingValueStatus(const DeviceAnswer& answer) {
    return answer.cut_off ? QueryStatus::kTimedOut : QueryStatus::kMarkerMissing;
}

AnswerValue FindAnswerValue(const DeviceAnswer& answer, std::wstring_view marker) {
    if (answer.status != QueryStatus::kOk)
        return {answer.status, {}};
    auto value = ValueAfterMarker(answer.text, marker);
    if (!value)
        return {MissingValueStatus(answer), {}};
    // The explicit length 3 makes the NUL one of the characters searched for; without it the view
    // would end before the NUL.
    const size_t line_end = value->find_first_of(std::wstring_view(L"\r\n\0", 3));
    // With more still due, "V2" may be only the start of "V2.4.1", so an unclosed value is
    // dropped.
    if (answer.maybe_unfinished && line_end == std::wstring::npos)
        return {QueryStatus::kTimedOut, {}};
    // The device's own line end is no part of the value: kept, a save would write it back.
    if (line_end != std::wstring::npos)
        value->resize(line_end);
    const bool cut = CutLongValue(*value);
    return {QueryStatus::kOk, std::move(*value), cut};
}

}  // namespace vorlisk
