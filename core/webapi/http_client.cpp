// SPDX-License-Identifier: MIT
#include "core/webapi/http_client.h"

#include <cstdio>

#include "core/common/trace.h"
#include "core/discovery/dotted_address.h"
#include "core/platform/connect.h"
#include "core/platform/socket.h"
#include "core/platform/socket_error.h"
#include "core/platform/socket_io.h"
#include "core/platform/wait.h"
#include "core/webapi/http_response.h"

namespace vorlisk {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr size_t kReadSize = 1024;

// The two failure lines keep their texts; where they go is the front end's choice.
void ReportFailure(const HttpClientOptions& options, const char* what, int error) {
    char line[64];
    std::snprintf(line, sizeof line, "[Web] fail to %s, error = %d\n", what, error);
    if (options.diagnostics)
        options.diagnostics(line);
    else
        Trace(line);
}

milliseconds Left(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? left : milliseconds(0);
}

struct Connection {
    Socket socket;
    HttpError error = HttpError::kNone;
};

// The socket layer's error for a connect that did not complete, 0 on success.
int ConnectFailure(const Socket& socket, uint32_t address, uint16_t port, milliseconds timeout) {
    if (!socket.Valid())
        return LastSocketError();
    const ConnectStart start = StartConnect(socket.Get(), ToSocketAddress({address, port}));
    if (start.status != ConnectStatus::kInProgress)
        return start.error;
    if (WaitWritable(socket.Get(), timeout) != WaitResult::kReady)
        return TimedOutError();
    return ConnectError(socket.Get());
}

Connection Connect(uint32_t address, uint16_t port, milliseconds timeout,
                   const HttpClientOptions& options) {
    Connection result;
    result.socket = OpenTcpSocket(AddressFamily::kIpv4, true);
    const int error = ConnectFailure(result.socket, address, port, timeout);
    if (error != 0) {
        ReportFailure(options, "connect", error);
        Trace("SendHttpRequest 6666666666  ----------------- \n");
        result.error = error == TimedOutError() ? HttpError::kTimedOut : HttpError::kConnectFailed;
        result.socket.Reset();
    }
    return result;
}

// The socket layer's error for a send that did not complete (TimedOutError for a wait that ran
// out), 0 when all of `text` went.
int SendError(SocketHandle socket, std::string_view text, Clock::time_point deadline) {
    while (!text.empty()) {
        const IoResult sent = Send(socket, text.data(), text.size());
        if (sent.status == IoStatus::kDone) {
            if (sent.bytes == 0)
                return BrokenPipeError();
            text.remove_prefix(sent.bytes);
            continue;
        }
        if (sent.status == IoStatus::kInterrupted)
            continue;
        if (sent.status != IoStatus::kWouldBlock)
            return sent.error;
        if (WaitWritable(socket, Left(deadline)) != WaitResult::kReady)
            return TimedOutError();
    }
    return 0;
}

// Ends a response that a time-out cut short: without a byte it is a time-out failure.
HttpResponse CutOff(HttpResponse response, HttpCutOff cut_off) {
    if (response.bytes.empty())
        response.error = HttpError::kTimedOut;
    else
        response.cut_off = cut_off;
    return response;
}

// Reads until the device closes, the answer is complete, or a time-out.
HttpResponse ReceiveResponse(SocketHandle socket, const HttpClientOptions& options,
                             Clock::time_point deadline) {
    HttpResponse response;
    HttpCompletion completion;
    char chunk[kReadSize];
    for (;;) {
        // Checked before each read, so a device that never pauses still ends at the deadline.
        const milliseconds left = Left(deadline);
        if (left.count() == 0)
            return CutOff(std::move(response), HttpCutOff::kWholeExchange);
        const bool idle_wait = options.idle_timeout < left;
        if (WaitReadable(socket, std::min(options.idle_timeout, left)) != WaitResult::kReady)
            return CutOff(std::move(response),
                          idle_wait ? HttpCutOff::kIdleWait : HttpCutOff::kWholeExchange);
        const IoResult got = Receive(socket, chunk, sizeof chunk);
        if (got.status == IoStatus::kInterrupted || got.status == IoStatus::kWouldBlock)
            continue;
        if (got.status != IoStatus::kDone || got.bytes == 0) {
            if (HttpDeclaredLengthUnmet(response.bytes))
                response.shortfall = HttpShortfall::kEndedEarly;
            return response;
        }
        response.bytes.append(chunk, got.bytes);
        Trace("======>>>>>>>>>> http recv data : \n");
        if (completion.Complete(response.bytes))
            return response;
        if (response.bytes.size() >= options.max_response_bytes) {
            response.shortfall = HttpShortfall::kTooLong;
            return response;
        }
    }
}

}  // namespace

HttpResponse CHttpClient::SendHttpRequest(const std::string& host, int32_t port,
                                          const std::string& path) const {
    const uint16_t connection_port = options_.connect_port_override.value_or(ConnectionPort(port));
    Trace("SendHttpRequest 4444444444  ----------------- \n");
    HttpResponse failed;
    auto address = ParseStrictDottedAddress(host);
    if (!address) {
        Trace("[Web] invalid host\n");
        failed.error = HttpError::kInvalidHost;
        return failed;
    }
    Trace(host);
    Trace("-----\n");
    if (!HttpUserIsSendable(credentials_.user)) {
        failed.error = HttpError::kInvalidUser;
        return failed;
    }
    auto request = FormatHttpRequest(host, port, path, credentials_);
    if (!request) {
        failed.error = HttpError::kRequestTooLong;
        return failed;
    }

    auto deadline = Clock::now() + options_.total_timeout;
    if (command_deadline_)
        deadline = std::min(deadline, *command_deadline_);
    const milliseconds connect_timeout = std::min(options_.connect_timeout, Left(deadline));
    if (connect_timeout.count() == 0) {
        failed.error = HttpError::kTimedOut;
        return failed;
    }
    Connection connection = Connect(*address, connection_port, connect_timeout, options_);
    if (connection.error != HttpError::kNone) {
        failed.error = connection.error;
        return failed;
    }
    if (const int error = SendError(connection.socket.Get(), *request, deadline); error != 0) {
        ReportFailure(options_, "send", error);
        failed.error = error == TimedOutError() ? HttpError::kTimedOut : HttpError::kSendFailed;
        return failed;
    }
    return ReceiveResponse(connection.socket.Get(), options_, deadline);
}

}  // namespace vorlisk
