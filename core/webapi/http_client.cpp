// SPDX-License-Identifier: MIT
#include "core/webapi/http_client.h"

#include <cstdio>
#include <optional>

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

// Performs one blocking HTTP GET over a fresh TCP connection and returns the raw bytes.
// SendHttpRequest checks the host and builds the text before opening a socket, then hands the
// connection to SendError and ReceiveResponse. One absolute deadline runs through all the stages,
// so time spent connecting or sending shortens what is left for reading. Failures come back as
// HttpError values; an answer that was cut short keeps its bytes and carries an HttpCutOff
// instead.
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

// Clamped at zero, so a passed deadline can't give a negative wait. The cast drops fractions, so
// less than a millisecond left already counts as expired.
milliseconds Left(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? left : milliseconds(0);
}

// How often a wait looks at the stop check.
constexpr milliseconds kStopPollStep(50);

enum class Direction { kReadable, kWritable };
enum class Waited { kReady, kTimedOut, kFailed, kStopped };

// A socket wait that the stop check can end within a poll step.
Waited WaitFor(SocketHandle socket, Direction direction, milliseconds timeout,
               const std::function<bool()>& stopped) {
    const Clock::time_point deadline = Clock::now() + timeout;
    for (;;) {
        if (stopped && stopped())
            return Waited::kStopped;
        const milliseconds left = Left(deadline);
        const milliseconds step = stopped ? std::min(left, kStopPollStep) : left;
        const WaitResult result = direction == Direction::kReadable ? WaitReadable(socket, step)
                                                                    : WaitWritable(socket, step);
        if (result == WaitResult::kReady)
            return Waited::kReady;
        if (result == WaitResult::kFailed)
            return Waited::kFailed;
        if (left == step)
            return Waited::kTimedOut;
    }
}

struct Connection {
    Socket socket;
    HttpError error = HttpError::kNone;
};

// The socket layer's error for a connect that did not complete, 0 on success; nullopt when
// the stop check ended the wait.
std::optional<int> ConnectFailure(const Socket& socket, uint32_t address, uint16_t port,
                                  milliseconds timeout, const std::function<bool()>& stopped) {
    if (!socket.Valid())
        return LastSocketError();
    const ConnectStart start = StartConnect(socket.Get(), ToSocketAddress({address, port}));
    if (start.status != ConnectStatus::kInProgress)
        return start.error;
    const Waited waited = WaitFor(socket.Get(), Direction::kWritable, timeout, stopped);
    if (waited == Waited::kStopped)
        return std::nullopt;
    if (waited != Waited::kReady)
        return TimedOutError();
    return ConnectError(socket.Get());
}

Connection Connect(uint32_t address, uint16_t port, milliseconds timeout,
                   const HttpClientOptions& options, const std::function<bool()>& stopped) {
    Connection result;
    result.socket = OpenTcpSocket(AddressFamily::kIpv4, true);
    const std::optional<int> error = ConnectFailure(result.socket, address, port, timeout, stopped);
    if (!error) {
        result.error = HttpError::kStopped;
        result.socket.Reset();
    } else if (*error != 0) {
        ReportFailure(options, "connect", *error);
        Trace("SendHttpRequest 6666666666  ----------------- \n");
        result.error = *error == TimedOutError() ? HttpError::kTimedOut : HttpError::kConnectFailed;
        result.socket.Reset();
    }
    return result;
}

// How a send ended: the socket layer's error (TimedOutError for a wait that ran out), 0 when
// all of `text` went.
struct SendEnd {
    int error = 0;
    bool stopped = false;
};

SendEnd SendAll(SocketHandle socket, std::string_view text, Clock::time_point deadline,
                const std::function<bool()>& stopped) {
    while (!text.empty()) {
        const IoResult sent = Send(socket, text.data(), text.size());
        if (sent.status == IoStatus::kDone) {
            if (sent.bytes == 0)
                return {BrokenPipeError()};
            text.remove_prefix(sent.bytes);
            continue;
        }
        if (sent.status == IoStatus::kInterrupted)
            continue;
        if (sent.status != IoStatus::kWouldBlock)
            return {sent.error};
        const Waited waited = WaitFor(socket, Direction::kWritable, Left(deadline), stopped);
        if (waited == Waited::kStopped)
            return {0, true};
        if (waited != Waited::kReady)
            return {TimedOutError()};
    }
    return {};
}

// Ends a response that a time-out cut short: without a byte it is a time-out failure.
HttpResponse CutOff(HttpResponse response, HttpCutOff cut_off) {
    // With some bytes received, error stays kNone and Ok() is true, so callers must look at
    // cut_off to notice a partial answer.
    if (response.bytes.empty())
        response.error = HttpError::kTimedOut;
    else
        response.cut_off = cut_off;
    return response;
}

// Reads until the device closes, the answer is complete, a time-out, or the stop check; what
// a stop leaves is no answer, whatever had arrived.
HttpResponse ReceiveResponse(SocketHandle socket, const HttpClientOptions& options,
                             Clock::time_point deadline, const std::function<bool()>& stopped) {
    HttpResponse response;
    HttpCompletion completion;
    response.request_sent = true;
    char chunk[kReadSize];
    for (;;) {
        // Checked before each read, so a device that never pauses still ends at the deadline.
        const milliseconds left = Left(deadline);
        if (left.count() == 0)
            return CutOff(std::move(response), HttpCutOff::kWholeExchange);
        const bool idle_wait = options.idle_timeout < left;
        const Waited waited =
            WaitFor(socket, Direction::kReadable, std::min(options.idle_timeout, left), stopped);
        if (waited == Waited::kStopped) {
            response.bytes.clear();
            response.error = HttpError::kStopped;
            return response;
        }
        if (waited != Waited::kReady)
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
    if (stopped_ && stopped_()) {
        failed.error = HttpError::kStopped;
        return failed;
    }
    Connection connection = Connect(*address, connection_port, connect_timeout, options_, stopped_);
    if (connection.error != HttpError::kNone) {
        failed.error = connection.error;
        return failed;
    }
    const SendEnd sent = SendAll(connection.socket.Get(), *request, deadline, stopped_);
    if (sent.stopped) {
        failed.error = HttpError::kStopped;
        return failed;
    }
    if (sent.error != 0) {
        ReportFailure(options_, "send", sent.error);
        failed.error =
            sent.error == TimedOutError() ? HttpError::kTimedOut : HttpError::kSendFailed;
        return failed;
    }
    return ReceiveResponse(connection.socket.Get(), options_, deadline, stopped_);
}

}  // namespace vorlisk
