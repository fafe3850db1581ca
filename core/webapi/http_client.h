// SPDX-License-Identifier: MIT
#pragma once
// CHttpClient: one GET per connection to a device's embedded web server, with bounded waits.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/webapi/http_request.h"

namespace vorlisk {

enum class HttpError {
    kNone,
    kInvalidHost,     // not a dotted IPv4 address: nothing was sent
    kInvalidUser,     // the user name holds a control character: nothing was sent
    kRequestTooLong,  // would not fit the request buffer: nothing was sent
    kConnectFailed,   // refused or unreachable
    kTimedOut,        // no connection, or no answer, within the time-outs
    kSendFailed,
    kStopped,  // the stop check ended the exchange; `request_sent` says how far it got
};

// Whether a time-out, rather than the device, ended an answer that had begun.
enum class HttpCutOff {
    kNone,           // the device closed, or the answer was complete by its length
    kIdleWait,       // the device fell silent for the idle time-out
    kWholeExchange,  // the exchange's or the command's time limit ran out
};

// Whether the answer is whole by its own framing; one that is not is never taken as a value.
enum class HttpShortfall {
    kNone,
    kEndedEarly,  // closed before its declared length, its last chunk or the end of its head
    kTooLong,     // reached the response cap before it was complete
};

struct HttpResponse {
    HttpError error = HttpError::kNone;
    std::string bytes;  // everything the device sent, as received
    HttpCutOff cut_off = HttpCutOff::kNone;
    HttpShortfall shortfall = HttpShortfall::kNone;
    bool request_sent = false;  // the whole request went out: the device may have acted on it

    bool Ok() const { return error == HttpError::kNone; }
};

struct HttpClientOptions {
    std::chrono::milliseconds connect_timeout{3000};
    // Longest silence while waiting for more of the answer; a device that keeps the
    // connection open after a complete answer without a length costs this much.
    std::chrono::milliseconds idle_timeout{3000};
    // Longest whole exchange, however the device trickles its bytes.
    std::chrono::milliseconds total_timeout{15000};
    size_t max_response_bytes = 1 << 20;
    // Tests only: connect here instead of the connection port, so the port rule can be seen
    // without binding port 80. The request text is unchanged.
    std::optional<uint16_t> connect_port_override;
    // Takes the "[Web] fail to ..." lines; unset: the trace channel.
    std::function<void(std::string_view line)> diagnostics;
};

class CHttpClient {
  public:
    explicit CHttpClient(HttpCredentials credentials = {}, HttpClientOptions options = {})
        : credentials_(std::move(credentials)), options_(options) {}

    void SetCredentials(HttpCredentials credentials) { credentials_ = std::move(credentials); }
    const HttpCredentials& Credentials() const { return credentials_; }
    // Every later request ends by `deadline`, however many there are.
    void SetCommandDeadline(std::chrono::steady_clock::time_point deadline) {
        command_deadline_ = deadline;
    }

    // Every later request ends as soon as `stopped` returns true (looked at during its waits).
    void SetStopCheck(std::function<bool()> stopped) { stopped_ = std::move(stopped); }

    // `host` must be a dotted IPv4 address; `port` goes into the Host line as given.
    HttpResponse SendHttpRequest(const std::string& host, int32_t port,
                                 const std::string& path) const;

  private:
    HttpCredentials credentials_;
    HttpClientOptions options_;
    std::optional<std::chrono::steady_clock::time_point> command_deadline_;
    std::function<bool()> stopped_;
};

}  // namespace vorlisk
