#pragma once
// CHttpClient: one GET per connection to a device's embedded web server, with bounded waits.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "core/webapi/http_request.h"

namespace vorlisk {

enum class HttpError {
    kNone,
    kInvalidHost,     // not a dotted IPv4 address: nothing was sent
    kRequestTooLong,  // would not fit the request buffer: nothing was sent
    kConnectFailed,   // refused or unreachable
    kTimedOut,        // no connection, or no answer, within the time-outs
    kSendFailed,
};

struct HttpResponse {
    HttpError error = HttpError::kNone;
    std::string bytes;  // everything the device sent, as received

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
};

class CHttpClient {
  public:
    explicit CHttpClient(HttpCredentials credentials = {}, HttpClientOptions options = {})
        : credentials_(std::move(credentials)), options_(options) {}

    void SetCredentials(HttpCredentials credentials) { credentials_ = std::move(credentials); }
    const HttpCredentials& Credentials() const { return credentials_; }

    // `host` must be a dotted IPv4 address; `port` goes into the Host line as given.
    HttpResponse SendHttpRequest(const std::string& host, int32_t port,
                                 const std::string& path) const;

  private:
    HttpCredentials credentials_;
    HttpClientOptions options_;
};

}  // namespace vorlisk
