// SPDX-License-Identifier: MIT
#include "tools/devsim/web_server.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <optional>
#include <thread>

#include "core/platform/socket_io.h"
#include "core/platform/wait.h"
#include "core/webapi/http_request.h"
#include "tools/devsim/event_log.h"

namespace vorlisk::devsim {
namespace {

// Checked before each read, so the head can pass it by one chunk: at exactly 16384 bytes another
// 2048 may still be added.
constexpr size_t kMaxHeadBytes = 16 * 1024;
// Applies to each wait for data, not to the whole head; every piece that arrives starts it anew.
constexpr std::chrono::milliseconds kReadTimeout{10000};
// Long enough that the client reads each segment on its own.
constexpr auto kSegmentPause = std::chrono::milliseconds(100);
// A trickling device sends one byte per pause: far slower than any answer, yet never idle.
constexpr std::chrono::milliseconds kTricklePause{100};

// Replaces control characters with '?', so that text from a request cannot start a new log line.
// The cast to unsigned matters: where char is signed, bytes from 0x80 up would be negative and be
// replaced too.
std::string LogSafe(std::string_view text) {
    std::string out;
    for (char c : text) out.push_back(static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c);
    return out;
}

// The save path carries the P2P password after the first ":" of hkp2pid; the log hides it.
std::string LoggedPath(std::string_view path) {
    // "/vb.htm?hkp2pid=ab:cd&x=1" is logged as "/vb.htm?hkp2pid=ab:<hidden>&x=1". A path without
    // this key or without a colon after it is logged whole.
    const size_t id = path.find("hkp2pid=");
    if (id == std::string_view::npos)
        return LogSafe(path);
    const size_t colon = path.find(':', id);
    if (colon == std::string_view::npos)
        return LogSafe(path);
    // Without a further '&' the hidden part runs to the end of the path; min turns npos into that
    // end.
    const size_t end = std::min(path.find('&', colon), path.size());
    return LogSafe(path.substr(0, colon + 1)) + "<hidden>" + LogSafe(path.substr(end));
}

// Turns "%41b" into "Ab". A '%' without two hex digits after it is copied as it stands, and '+' is
// not turned into a space.
std::string PercentDecode(std::string_view text) {
    std::string out;
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        // The length test comes first, so neither digit is read past the end: "%4" at the end of
        // the text stays "%4".
        if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 &&
            hex(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// Finds the first header called `name`, ignoring case, and returns its value without leading
// spaces, or an empty view if there is none. The result points into `head` and is valid only as
// long as that text is.
std::string_view HeaderValue(std::string_view head, std::string_view name) {
    // Starting at the first line break skips the request line, which is not a header.
    size_t start = head.find("\r\n");
    while (start != std::string_view::npos && start + 2 < head.size()) {
        start += 2;
        size_t end = head.find("\r\n", start);
        std::string_view line = head.substr(start, end - start);
        // The length test guards both the index and std::equal, which reads name.size() characters
        // of the line. Requiring the colon right there rejects longer names that merely begin with
        // `name`.
        if (line.size() > name.size() && line[name.size()] == ':' &&
            std::equal(name.begin(), name.end(), line.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            })) {
            line.remove_prefix(name.size() + 1);
            while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
            return line;
        }
        start = end;
    }
    return {};
}

// Splits at '&' before decoding, so an encoded "%26" stays part of its value. The '=' must follow
// the key directly, so a key that is only a prefix of another does not match. A missing key and an
// empty value both give "".
std::string QueryValue(std::string_view query, std::string_view key) {
    while (!query.empty()) {
        const size_t end = std::min(query.find('&'), query.size());
        std::string_view pair = query.substr(0, end);
        if (pair.starts_with(key) && pair.size() > key.size() && pair[key.size()] == '=')
            return PercentDecode(pair.substr(key.size() + 1));
        // Steps over the '&' as well; the last pair has none, and min keeps the step inside the
        // view.
        query.remove_prefix(std::min(end + 1, query.size()));
    }
    return {};
}

// Overwrites all three P2P settings, so a part missing from the query is stored as empty. The
// returned log line leaves the password out.
std::string StoreP2p(std::string_view query, SimDevice& device) {
    const std::string id = QueryValue(query, "hkp2pid");
    const size_t colon = id.find(':');
    // Only the first colon separates: "ab:c:d" gives id "ab" and password "c:d". Without a colon,
    // npos makes the whole text the id.
    device.p2p_id = id.substr(0, colon);
    device.p2p_password = colon == std::string::npos ? "" : id.substr(colon + 1);
    device.p2p_server = QueryValue(query, "hkp2pserverurl");
    return "p2p stored ip=" + device.ip + " id=" + LogSafe(device.p2p_id) +
           " server=" + LogSafe(device.p2p_server);
}

const char* Reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        default:
            return "Not Found";
    }
}

// Without a length the header also announces keep-alive, so nothing tells the client where the
// body ends; that is the point of the "keepalive" fault.
std::string HeaderBlock(const WebReply& reply, bool with_length) {
    std::string text = "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) +
                       "\r\nContent-Type: text/plain\r\n";
    if (reply.status == 401)
        text += "WWW-Authenticate: Basic realm=\"device\"\r\n";
    if (with_length)
        text += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    text += with_length ? "Connection: close\r\n\r\n" : "Connection: keep-alive\r\n\r\n";
    return text;
}

// True when `stop` fired or `connection` has data, a close or an error; false on time-out.
bool WaitForEither(SocketHandle connection, SocketHandle stop, std::chrono::milliseconds timeout,
                   bool& stopped) {
    // The order counts: ready[1] below is the stop handle. `stopped` is written on every call, and
    // is false after a time-out.
    const std::array<SocketHandle, 2> handles{connection, stop};
    std::array<bool, 2> ready{};
    const bool any = WaitAnyReadable(handles, ready, timeout) == WaitResult::kReady;
    stopped = any && ready[1];
    return any;
}

// Reads until the blank line that ends the head. `received` may already hold it, and then nothing
// is read. Fails on an oversized head, a time-out, a stop, a close or an error.
bool ReadHead(SocketHandle connection, std::string& received, SocketHandle stop_fd) {
    char chunk[2048];
    while (received.find("\r\n\r\n") == std::string::npos) {
        bool stopped = false;
        if (received.size() > kMaxHeadBytes ||
            !WaitForEither(connection, stop_fd, kReadTimeout, stopped) || stopped)
            return false;
        const IoResult got = Receive(connection, chunk, sizeof chunk);
        if (got.status != IoStatus::kDone || got.bytes == 0)
            return false;
        received.append(chunk, got.bytes);
    }
    return true;
}

// Keeps the connection open until the client closes it or devsim stops.
void HoldOpen(SocketHandle connection, SocketHandle stop_fd) {
    char chunk[512];
    bool stopped = false;
    // There is no time-out here, so the stop handle is what lets devsim end while a client stays
    // connected. Data that arrives is read and dropped; left unread, it would make each wait
    // return at once.
    while (WaitForEither(connection, stop_fd, kWaitForever, stopped) && !stopped)
        if (const IoResult got = Receive(connection, chunk, sizeof chunk);
            got.status != IoStatus::kDone || got.bytes == 0)
            return;
}

// Send may take only part of the text, so it loops over the rest and retries after an
// interruption. Any other failure ends it quietly: the caller is not told that the client got
// less.
void SendText(SocketHandle connection, std::string_view text) {
    while (!text.empty()) {
        const IoResult sent = Send(connection, text.data(), text.size());
        if (sent.status == IoStatus::kInterrupted)
            continue;
        if (sent.status != IoStatus::kDone || sent.bytes == 0)
            return;
        text.remove_prefix(sent.bytes);
    }
}

// `cut` must not exceed the length of the text, or substr throws. Both cuts in SendReply fall
// within head plus body.
void SendInTwo(SocketHandle connection, std::string_view text, size_t cut) {
    SendText(connection, text.substr(0, cut));
    std::this_thread::sleep_for(kSegmentPause);
    SendText(connection, text.substr(cut));
}

// Sends `text` a byte at a time until it is all sent, the client goes or devsim stops.
void Trickle(SocketHandle connection, std::string_view text, SocketHandle stop_fd) {
    for (char byte : text) {
        bool stopped = false;
        // The wait doubles as the pause: a time-out is the normal case and leads to the next byte.
        // A reply of 150 bytes thus takes about 15 s. Input from the client ends the sending too.
        if (WaitForEither(connection, stop_fd, kTricklePause, stopped))
            return;  // devsim stops, or the client closed
        SendText(connection, std::string_view(&byte, 1));
    }
}

// Sends the reply in the way `fault` asks for. "close" and "silent" never get here, as
// ServeWebConnection handles them; an empty or other value gets the plain reply in one piece.
void SendReply(SocketHandle connection, const WebReply& reply, const std::string& fault,
               SocketHandle stop_fd) {
    if (fault == "keepalive") {
        SendText(connection, HeaderBlock(reply, false) + reply.body);
        HoldOpen(connection, stop_fd);
        return;
    }
    const std::string head = HeaderBlock(reply, true);
    // Inside the value's marker.
    const size_t equals = reply.body.find('=');
    // For "gethkp2pid=..." the '=' is at 10, so the cut falls 5 bytes into the body, after
    // "gethk". A body without '=', such as "OK", is cut right after the headers.
    const size_t marker_cut = head.size() + (equals == std::string::npos ? 0 : equals / 2);
    if (fault == "split") {
        SendInTwo(connection, head + reply.body, head.size());
    } else if (fault == "split_marker") {
        SendInTwo(connection, head + reply.body, marker_cut);
    } else if (fault == "stall") {
        // Content-Length still announces the whole body, so the client keeps waiting for the rest.
        SendText(connection, (head + reply.body).substr(0, marker_cut));
        HoldOpen(connection, stop_fd);
    } else if (fault == "trickle") {
        Trickle(connection, head + reply.body, stop_fd);
        HoldOpen(connection, stop_fd);
    } else {
        SendText(connection, head + reply.body);
    }
}

}  // namespace

// Checks the request line, then the credentials, then the query, so a refused request cannot
// change the device. The reply's status stays 200 unless a branch sets another.
WebReply AnswerWebRequest(std::string_view head, SimDevice& device) {
    WebReply reply;
    const size_t line_end = head.find("\r\n");
    std::string_view line = head.substr(0, line_end);
    // Needs a second space after a path of at least one character. "GET /x HTTP/1.1" has its last
    // space at 6, giving the two characters "/x"; a last space at 3 would make the length below
    // wrap around.
    if (!line.starts_with("GET ") || line.rfind(' ') <= 4) {
        reply.status = 400;
        reply.log_line = "http ip=" + device.ip + " bad request";
        return reply;
    }
    const std::string_view path = line.substr(4, line.rfind(' ') - 4);
    const std::string expected = "Basic " + Base64(device.http_user + ":" + device.http_password);
    const bool auth_ok = HeaderValue(head, "Authorization") == expected;
    reply.log_line = "http ip=" + device.ip + " path=" + LoggedPath(path) +
                     (auth_ok ? " auth=ok" : " auth=refused");
    if (!auth_ok) {
        reply.status = 401;
        reply.body = "Unauthorized";
        return reply;
    }
    // 8 is the length of "/vb.htm?". Any other path leaves the query empty, which falls through to
    // the 404.
    const std::string_view query = path.starts_with("/vb.htm?") ? path.substr(8) : "";
    if (query == "paratest=firmwareversion") {
        reply.body = "firmwareversion=" + device.firmware;
    } else if (query == "gethkp2pid") {
        reply.body = "gethkp2pid=" + device.p2p_id + ":" + device.p2p_password;
    } else if (query == "gethkp2pserverurl") {
        reply.body = "gethkp2pserverurl=" + device.p2p_server;
    } else if (query.starts_with("hkp2pid=")) {
        // The save adds a second line to the log entry, after the one for the request.
        reply.log_line += "\n" + StoreP2p(query, device);
        reply.body = "OK";
    } else {
        reply.status = 404;
        reply.body = "Not Found";
    }
    return reply;
}

// Reads the head, answers it from the matching device, logs it, then applies the fault. It returns
// without a reply if the head never completes or no device uses the port.
void ServeWebConnection(SocketHandle connection, std::string received, DeviceRegistry& devices,
                        const std::string& local_ip, uint32_t local_port, SocketHandle stop_fd) {
    if (!ReadHead(connection, received, stop_fd))
        return;
    std::string fault;
    // Only the answer is made inside With. The fault is copied out, so the pauses and open-ended
    // holds later on do not touch the registry.
    auto reply = devices.With([&](std::vector<SimDevice>& all) -> std::optional<WebReply> {
        SimDevice* chosen = nullptr;
        for (SimDevice& device : all) {
            if (device.http_port != local_port)
                continue;
            // The first device on this port is a fallback; one whose address matches too replaces
            // it and ends the search.
            if (!chosen || device.ip == local_ip)
                chosen = &device;
            if (device.ip == local_ip)
                break;
        }
        if (!chosen)
            return std::nullopt;
        fault = chosen->web_fault;
        // The 2 keeps the line break of the last header and drops the blank line; bytes after the
        // head are ignored.
        return AnswerWebRequest(received.substr(0, received.find("\r\n\r\n") + 2), *chosen);
    });
    if (!reply)
        return;
    // Logged before the fault is applied, so "close" and "silent" requests show up as well. A save
    // has already taken effect by then, even if the client never gets an answer.
    LogLine(reply->log_line);
    if (fault == "close")
        return;
    if (fault == "silent") {
        HoldOpen(connection, stop_fd);
        return;
    }
    SendReply(connection, *reply, fault, stop_fd);
}

}  // namespace vorlisk::devsim
