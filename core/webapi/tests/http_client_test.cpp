// SPDX-License-Identifier: MIT
#include "core/webapi/http_client.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>

#include "core/webapi/tests/scripted_server.h"

namespace vorlisk {
namespace {

// The system's code for a refused connection, as the failure line shows it.
#ifdef _WIN32
constexpr int kRefused = 10061;  // WSAECONNREFUSED
#else
constexpr int kRefused = ECONNREFUSED;
#endif

using std::chrono::milliseconds;
using testing::ByteByByte;
using testing::Script;
using testing::ScriptedServer;

// Gives limits suited to a loopback exchange. The idle wait of 300 ms lies far below the 5000 ms
// total, so a peer that falls silent runs into the idle limit first; TrickleOptions turns that
// relation round.
HttpClientOptions QuickOptions(uint16_t port) {
    HttpClientOptions options;
    options.connect_timeout = milliseconds(2000);
    options.idle_timeout = milliseconds(300);
    options.total_timeout = milliseconds(5000);
    // The server listens on an ephemeral port while the tests pass 80 and the like to
    // SendHttpRequest. The override leads the connection to the server and leaves the passed port
    // to the Host line.
    options.connect_port_override = port;
    return options;
}

// Returns the client by value, so a test can send one request from a temporary. These credentials
// are the ones behind the User-Agent and Authorization lines that the request text test expects.
CHttpClient ClientFor(const ScriptedServer& server) {
    return CHttpClient({"admin", "admin"}, QuickOptions(server.Port()));
}

TEST(CHttpClient, SendsTheRequestTextWithTheHostPortAsPassed) {
    // For 0 and 79 the port to connect to would be 80, as the ConnectionPort tests show, yet the
    // Host line has to repeat 0 and 79 unchanged.
    for (int32_t port : {0, 79, 80, 8080}) {
        // A server serves a single connection, so every port gets a fresh one. The declared length
        // of 0 completes the answer with its header block.
        ScriptedServer server({{"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"}});
        auto response = ClientFor(server).SendHttpRequest("127.0.0.1", port, "/vb.htm?x");
        // The server collects the request on its own thread and answers only after the blank line,
        // so once the answer is in, the recorded text can be compared.
        ASSERT_TRUE(response.Ok()) << port;
        EXPECT_EQ(server.Request(),
                  "GET /vb.htm?x HTTP/1.1\r\n"
                  "Accept: image/gif, image/jpeg, */*\r\n"
                  "Accept-Language: zh-cn\r\n"
                  "Accept-Encoding: gzip, deflate\r\n"
                  "Host: 127.0.0.1:" +
                      std::to_string(port) +
                      "\r\n"
                      "User-Agent: admin;admin \r\n"
                      "Connection: Keep-Alive\r\n"
                      "Authorization: Basic YWRtaW46YWRtaW4=\r\n"
                      "\r\n")
            << port;
    }
}

TEST(CHttpClient, KeepsTheWholeResponseOverSeveralReads) {
    struct Case {
        const char* name;
        Script script;
        std::string expected;
    };
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n";
    // None of these scripts declares a length, so the client must go on reading until the server
    // closes. The explicit lengths of 5 keep the zero byte and what follows it; a string built
    // from the literal alone would end at "ab".
    const Case cases[] = {
        {"one segment", {{head + "firmwareversion=1.0"}}, head + "firmwareversion=1.0"},
        {"headers then body", {{head, "firmwareversion=1.0"}}, head + "firmwareversion=1.0"},
        {"marker split", {{head + "firmwar", "eversion=1.0"}}, head + "firmwareversion=1.0"},
        {"bare text", {{"gethkp2pid=a:b\r\n"}}, "gethkp2pid=a:b\r\n"},
        {"exactly 1024 bytes", {{std::string(1024, 'x')}}, std::string(1024, 'x')},
        {"a zero byte", {{std::string("ab\0cd", 5)}}, std::string("ab\0cd", 5)},
    };
    for (const Case& c : cases) {
        // The scripts leave hold_open false: the server closes after the last segment, and that
        // close ends the answer without an idle cut-off.
        ScriptedServer server(c.script);
        auto response = ClientFor(server).SendHttpRequest("127.0.0.1", 80, "/");
        EXPECT_TRUE(response.Ok()) << c.name;
        EXPECT_EQ(response.bytes, c.expected) << c.name;
    }
}

TEST(CHttpClient, ClosingWithoutAByteGivesAnEmptyAnswer) {
    // With no segments the server reads the request head and closes without sending. That counts
    // as success with empty bytes, so a caller can't take Ok() as proof that anything arrived.
    ScriptedServer server({});
    auto response = ClientFor(server).SendHttpRequest("127.0.0.1", 80, "/");
    EXPECT_TRUE(response.Ok());
    EXPECT_EQ(response.bytes, "");
}

TEST(CHttpClient, RefusedConnectionIsAConnectFailure) {
    // Declared before the client so that it outlives the request: the port must still be without a
    // listener when the client connects.
    testing::UnusedPort refusing;
    CHttpClient client({"admin", "admin"}, QuickOptions(refusing.Port()));
    EXPECT_EQ(client.SendHttpRequest("127.0.0.1", 80, "/").error, HttpError::kConnectFailed);
}

TEST(CHttpClient, FailureLinesGoToTheDiagnosticsSinkNeverToStandardOutput) {
    testing::UnusedPort refusing;
    std::vector<std::string> lines;
    HttpClientOptions options = QuickOptions(refusing.Port());
    // Copies the viewed characters into a string, because a view need not stay valid after the
    // call. The vector is captured by reference and so has to outlive the client.
    options.diagnostics = [&](std::string_view line) { lines.emplace_back(line); };
    ::testing::internal::CaptureStdout();
    CHttpClient({"admin", "admin"}, options).SendHttpRequest("127.0.0.1", 80, "/");
    CHttpClient({"admin", "admin"}, QuickOptions(refusing.Port()))
        .SendHttpRequest("127.0.0.1", 80, "/");  // no sink: the trace channel
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    // Two requests failed but just one line is expected, since the second client was given no
    // sink.
    EXPECT_EQ(lines, std::vector<std::string>{
                         "[Web] fail to connect, error = " + std::to_string(kRefused) + "\n"});
}

TEST(CHttpClient, HostThatIsNotADottedAddressSendsNothing) {
    ScriptedServer server({{"never read"}});
    // A name is refused rather than resolved, and so are a trailing blank, a missing part and an
    // empty text. In the last host the line break would add a header line "X: y" if the text
    // reached the Host line.
    for (const char* host : {"localhost", "127.0.0.1 ", "127.0.0", "", "127.0.0.1\r\nX: y"}) {
        auto response = ClientFor(server).SendHttpRequest(host, 80, "/");
        EXPECT_EQ(response.error, HttpError::kInvalidHost) << host;
        EXPECT_EQ(response.bytes, "");
    }
}

TEST(CHttpClient, UserNameWithAControlCharacterSendsNothing) {
    ScriptedServer server({{"never read"}});
    for (const char* user : {"admin\r\nX-Evil: 1", "admin\n", "ad\tmin", "a\x7f", "a\x01"}) {
        CHttpClient client({user, "admin"}, QuickOptions(server.Port()));
        EXPECT_EQ(client.SendHttpRequest("127.0.0.1", 80, "/").error, HttpError::kInvalidUser)
            << user;
    }
    EXPECT_TRUE(HttpUserIsSendable("admin \xe7\xae\xa1"));  // blanks and UTF-8 go as they are
}

TEST(CHttpClient, SilentDeviceTimesOut) {
    // No segments and hold_open: the server takes the request and then stays silent without
    // closing. As not one byte came before the 300 ms idle limit, the result is an error, unlike
    // the next test, where the bytes received so far are returned.
    ScriptedServer server({{}, true});
    const auto start = std::chrono::steady_clock::now();
    auto response = ClientFor(server).SendHttpRequest("127.0.0.1", 80, "/");
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(response.error, HttpError::kTimedOut);
    // Bounded by the idle time-out, far below the server's own wait.
    EXPECT_LT(took, milliseconds(5000));
}

TEST(CHttpClient, NeverClosingDeviceReturnsItsAnswerAfterTheIdleTimeOut) {
    // The header block declares neither a length nor chunks and the server does not close, so only
    // the idle wait can end this body. Ok() stays true; cut_off alone tells the caller that the
    // answer may be partial.
    ScriptedServer server({{"HTTP/1.1 200 OK\r\n\r\nfirmwareversion=2.0"}, true});
    const auto start = std::chrono::steady_clock::now();
    auto response = ClientFor(server).SendHttpRequest("127.0.0.1", 80, "/");
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(response.Ok());
    EXPECT_EQ(response.bytes, "HTTP/1.1 200 OK\r\n\r\nfirmwareversion=2.0");
    EXPECT_EQ(response.cut_off, HttpCutOff::kIdleWait);
    EXPECT_LT(took, milliseconds(5000));
}

TEST(CHttpClient, ClosedOrCompleteAnswersAreNotCutOff) {
    const std::string chunked_head = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    // The first script ends by closing and the rest by their framing. If the client missed a
    // length or the last chunk, the answer would still be Ok but carry kIdleWait. In the script
    // with length 4 the count is reached only with the third segment, and its 50 ms pauses stay
    // below the 300 ms idle wait.
    for (const Script& script :
         {Script{{"HTTP/1.1 200 OK\r\n\r\nfirmwareversion=2.0"}},
          Script{{"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nOK"}, true},
          // The connection stays open: each answer ends by its own framing, not the idle wait.
          Script{{"HTTP/1.0 200 OK\nServer: cam\nContent-Length: 2\n\nOK"}, true},
          Script{{"HTTP/1.0 200 OK\nContent-Length: 4\n\n", "OK", "OK"}, true},
          Script{{chunked_head + "2\r\nOK\r\n0\r\n\r\n"}, true},
          Script{{chunked_head, "2\r\nO", "K\r\n0\r\n", "\r\n"}, true},
          Script{{"HTTP/1.1 200 OK\ntransfer-encoding: chunked\n\n2\nOK\n0\n\n"}, true}}) {
        ScriptedServer server(script);
        EXPECT_EQ(ClientFor(server).SendHttpRequest("127.0.0.1", 80, "/").cut_off,
                  HttpCutOff::kNone)
            << script.segments.front();
    }
}

// A device that trickles its answer a byte at a time, never pausing as long as the idle wait.
Script Trickle() {
    Script script{ByteByByte("HTTP/1.1 200 OK\r\n\r\nfirmwareversion=V2.4.1 build 20261201"), true};
    // The text makes 56 segments, so 55 pauses of 20 ms stretch it over at least 1100 ms, well
    // past the 400 ms that the tests allow.
    script.pause = milliseconds(20);
    return script;
}

// Puts the idle wait of 5000 ms above the total of 400 ms, so that a device which keeps sending
// can be stopped only by the limit on the whole exchange.
HttpClientOptions TrickleOptions(uint16_t port) {
    HttpClientOptions options = QuickOptions(port);
    options.idle_timeout = milliseconds(5000);
    options.total_timeout = milliseconds(400);
    return options;
}

TEST(CHttpClient, TricklingDeviceIsCutOffAtTheWholeExchangeLimit) {
    ScriptedServer server(Trickle());
    const auto start = std::chrono::steady_clock::now();
    auto response = CHttpClient({"admin", "admin"}, TrickleOptions(server.Port()))
                        .SendHttpRequest("127.0.0.1", 80, "/");
    EXPECT_LT(std::chrono::steady_clock::now() - start, milliseconds(3000));
    EXPECT_TRUE(response.Ok());
    EXPECT_EQ(response.cut_off, HttpCutOff::kWholeExchange);
    EXPECT_FALSE(response.bytes.empty());
    // There is one segment per byte, so the segment count is the length of the full answer. Fewer
    // bytes, but more than none, show that the part received before the cut is kept.
    EXPECT_LT(response.bytes.size(), Trickle().segments.size());
}

TEST(CHttpClient, RequestsShareTheCommandDeadline) {
    ScriptedServer first(Trickle());
    HttpClientOptions options = TrickleOptions(first.Port());
    // Lifts the limit per exchange out of reach, which leaves the 400 ms command deadline as the
    // one that ends the first request.
    options.total_timeout = milliseconds(60000);
    CHttpClient client({"admin", "admin"}, options);
    // The deadline is a point in time, not a duration, so it does not start anew with a second
    // request on the same client.
    client.SetCommandDeadline(std::chrono::steady_clock::now() + milliseconds(400));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(client.SendHttpRequest("127.0.0.1", 80, "/").cut_off, HttpCutOff::kWholeExchange);
    // The limit is spent: the next request times out at once.
    EXPECT_EQ(client.SendHttpRequest("127.0.0.1", 80, "/").error, HttpError::kTimedOut);
    EXPECT_LT(std::chrono::steady_clock::now() - start, milliseconds(3000));
}

TEST(CHttpClient, KeepAliveAnswerWithALengthEndsAsSoonAsItIsComplete) {
    ScriptedServer server({{"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nOK"}, true});
    HttpClientOptions options = QuickOptions(server.Port());
    // Both limits lie beyond the 30 s bound checked below, so neither of them can be what ends the
    // exchange in time; the declared length of 2 is met by "OK".
    options.idle_timeout = milliseconds(60000);
    options.total_timeout = milliseconds(60000);
    CHttpClient client({"admin", "admin"}, options);
    const auto start = std::chrono::steady_clock::now();
    auto response = client.SendHttpRequest("127.0.0.1", 80, "/");
    EXPECT_TRUE(response.Ok());
    EXPECT_LT(std::chrono::steady_clock::now() - start, milliseconds(30000));
}

// The stop check ends a request where it stands, and says whether the request had gone out:
// stopped before it, nothing reaches the device; stopped while the device is silent, the
// request was taken. The time-outs are far longer than any run of the suite, so only the stop
// can end these waits.
TEST(CHttpClient, TheStopCheckEndsTheRequestAndSaysWhetherItWentOut) {
    for (const bool stop_at_once : {true, false}) {
        std::atomic<bool> stopped{stop_at_once};
        ScriptedServer server({{}, true}, [&stopped] { stopped = true; });
        HttpClientOptions options = QuickOptions(server.Port());
        options.idle_timeout = milliseconds(600000);
        options.total_timeout = milliseconds(600000);
        CHttpClient client({"admin", "admin"}, options);
        client.SetStopCheck([&stopped] { return stopped.load(); });
        const HttpResponse response = client.SendHttpRequest("127.0.0.1", 80, "/vb.htm");
        EXPECT_EQ(response.error, HttpError::kStopped) << stop_at_once;
        EXPECT_TRUE(response.bytes.empty()) << stop_at_once;
        EXPECT_EQ(response.request_sent, !stop_at_once);
    }
}

}  // namespace
}  // namespace vorlisk
