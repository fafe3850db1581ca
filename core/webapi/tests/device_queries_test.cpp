// SPDX-License-Identifier: MIT
// Firmware and P2P queries against scripted answers: the marker rules and the status mapping.
#include <gtest/gtest.h>

#include "core/webapi/firmware_query.h"
#include "core/webapi/p2p_settings.h"
#include "core/webapi/tests/scripted_server.h"

namespace vorlisk {
namespace {

using std::chrono::milliseconds;
using testing::Script;
using testing::ScriptedServer;

// Runs the firmware query, the P2P read and the P2P save against local servers that play back
// scripted answers, and checks the P2P planning functions without a network. Each table row gives
// a script or field values and the expected outcome; the client is pointed at the server through a
// port override. Scripts can split an answer into segments, pause between them or hold the
// connection open, which is how the time-out rules are reached.
const std::string kHead = "HTTP/1.1 200 OK\r\n\r\n";

// The override makes the client connect to the scripted server's port instead of the target's. The
// 300 ms idle wait is what ends the scripts that stall.
CHttpClient ClientFor(const ScriptedServer& server) {
    HttpClientOptions options;
    options.idle_timeout = milliseconds(300);
    options.connect_port_override = server.Port();
    return CHttpClient({"admin", "admin"}, options);
}

// Port 80 is only nominal: the clients used with this target connect to their override port.
const DeviceTarget kLoopback{"127.0.0.1", 80};

// The server is a local that outlives the query, so it is there for the whole exchange.
FirmwareResult Firmware(const Script& script) {
    ScriptedServer server(script);
    return QueryFirmwareVersion(ClientFor(server), kLoopback, "UTF-8");
}

TEST(QueryFirmwareVersion, MarkerRules) {
    struct Case {
        const char* name;
        Script script;
        QueryStatus status;
        const wchar_t* version;
    };
    // A kOk status does not require a non-empty value: "nothing after" is a success with an empty
    // version. The "split marker" row sends the marker in two segments, so the search must run on
    // the joined body, and "doubled" shows that the first marker wins and the second stays in the
    // value.
    const Case cases[] = {
        {"plain", {{kHead + "firmwareversion=V2.4.1"}}, QueryStatus::kOk, L"V2.4.1"},
        {"line end cut", {{kHead + "firmwareversion=V2\r\n"}}, QueryStatus::kOk, L"V2"},
        {"bare line feed cut",
         {{kHead + "firmwareversion=V5.5.5\nmore"}},
         QueryStatus::kOk,
         L"V5.5.5"},
        {"nothing after", {{kHead + "firmwareversion="}}, QueryStatus::kOk, L""},
        {"doubled",
         {{kHead + "firmwareversion=1 firmwareversion=2"}},
         QueryStatus::kOk,
         L"1 firmwareversion=2"},
        {"split marker", {{kHead + "firmwar", "eversion=3"}}, QueryStatus::kOk, L"3"},
        {"body alone", {{kHead, "firmwareversion=4"}}, QueryStatus::kOk, L"4"},
        {"missing", {{kHead + "error"}}, QueryStatus::kMarkerMissing, L""},
        {"marker in a header only",
         {{"HTTP/1.1 200 OK\r\nX: firmwareversion=9\r\n\r\n"}},
         QueryStatus::kMarkerMissing,
         L""},
        {"closed silently", {}, QueryStatus::kNoAnswer, L""},
        {"refused credentials",
         {{"HTTP/1.1 401 Unauthorized\r\n\r\nfirmwareversion=x"}},
         QueryStatus::kRefusedCredentials,
         L""},
        {"non-ASCII", {{kHead + "firmwareversion=\xe7\x89\x88"}}, QueryStatus::kOk, L"\u7248"},
    };
    for (const Case& c : cases) {
        FirmwareResult result = Firmware(c.script);
        EXPECT_EQ(result.status, c.status) << c.name;
        EXPECT_EQ(result.version, c.version) << c.name;
    }
}

// A device that stalls: it sends `text`, then holds the connection open without a byte more.
Script Stall(const std::string& text) {
    // The second member keeps the connection open after the last segment, so the client's own
    // time-out has to end the answer.
    return {{text}, true};
}

// A device that sends `whole_first` at once, trickles `text` a byte at a time, then holds the
// connection open. What it sends at once arrives however slowly the machine runs.
Script Trickle(const std::string& text, const std::string& whole_first = {}) {
    Script script{testing::ByteByByte(text), true};
    // Put in front as a single segment, so it goes out whole before the byte-by-byte part starts.
    if (!whole_first.empty())
        script.segments.insert(script.segments.begin(), whole_first);
    // The time-out test below recognizes a trickling script by a pause under 50 ms, so a larger
    // value here would give it the wrong client.
    script.pause = milliseconds(10);
    return script;
}

// Trickling never pauses as long as the idle wait: only the whole-exchange limit ends it.
CHttpClient TrickleClientFor(const ScriptedServer& server) {
    HttpClientOptions options;
    // The idle wait is longer than the total limit of 800 ms, so the total limit always comes
    // first.
    options.idle_timeout = milliseconds(5000);
    options.total_timeout = milliseconds(800);
    options.connect_port_override = server.Port();
    return CHttpClient({"admin", "admin"}, options);
}

TEST(QueryFirmwareVersion, TimeOutsSayTimedOutUnlessTheValueArrivedWhole) {
    // At 10 ms a byte, 300 bytes need about 3 seconds, while the whole exchange gets 800 ms.
    const std::string padding(300, 'x');  // far more than the limit lets through
    struct Case {
        const char* name;
        Script script;
        QueryStatus status;
        const wchar_t* version_start;
    };
    // What decides is whether more was due when the time-out struck. With a declared length of 40,
    // "firmwareversion=V2" is only 18 bytes, so the value may be incomplete and is dropped; with a
    // line end after it (20 bytes) the value is closed and counts, although the length is still
    // unmet. Without a declared length, a stall after the value counts as its end.
    const Case cases[] = {
        {"stalls in the marker", Stall(kHead + "firmwar"), QueryStatus::kTimedOut, L""},
        {"stalls in the header block", Stall("HTTP/1.1 200 OK\r\n"), QueryStatus::kTimedOut, L""},
        {"stalls after the value, no length", Stall(kHead + "firmwareversion=V2"), QueryStatus::kOk,
         L"V2"},
        {"stalls short of its length",
         Stall("HTTP/1.1 200 OK\r\nContent-Length: 40\r\n\r\nfirmwareversion=V2"),
         QueryStatus::kTimedOut, L""},
        {"stalls short of its length after a line end",
         Stall("HTTP/1.1 200 OK\r\nContent-Length: 40\r\n\r\nfirmwareversion=V2\r\n"),
         QueryStatus::kOk, L"V2"},
        {"stalls without the marker", Stall(kHead + "error"), QueryStatus::kTimedOut, L""},
        {"closes in the marker", {{kHead + "firmwar"}}, QueryStatus::kMarkerMissing, L""},
        {"trickles past the limit", Trickle(kHead + "firmwareversion=" + padding),
         QueryStatus::kTimedOut, L""},
        {"trickles a whole value line first", Trickle(padding, kHead + "firmwareversion=V3\n"),
         QueryStatus::kOk, L"V3"},
    };
    for (const Case& c : cases) {
        ScriptedServer server(c.script);
        // Trickling needs the client with the short total limit; with the 300 ms idle client,
        // pauses of 10 ms would not end the exchange.
        const bool trickles = c.script.pause < milliseconds(50);
        FirmwareResult result = QueryFirmwareVersion(
            trickles ? TrickleClientFor(server) : ClientFor(server), kLoopback, "UTF-8");
        EXPECT_EQ(result.status, c.status) << c.name;
        // An empty version_start matches any text, so the failing rows need the separate check
        // below that no partial value is returned.
        EXPECT_TRUE(result.version.starts_with(c.version_start)) << c.name;
        if (c.status != QueryStatus::kOk) {
            EXPECT_EQ(result.version, L"") << c.name;
        }
    }
}

TEST(QueryFirmwareVersion, LongValuesAreCutAndSaySo) {
    const std::string longest(kMaxAnswerValueChars, 'v');
    // As long as a value can be with the answer still under the response cap.
    const std::string megabyte((1 << 20) - 100, 'v');
    const std::string chunked_head = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    struct Case {
        const char* name;
        Script script;
        std::wstring version;
        bool cut;
    };
    const Case cases[] = {
        {"the longest kept whole",
         {{kHead + "firmwareversion=" + longest}},
         std::wstring(kMaxAnswerValueChars, L'v'),
         false},
        {"one more is cut",
         {{kHead + "firmwareversion=" + longest + "w"}},
         std::wstring(kMaxAnswerValueChars, L'v'),
         true},
        {"nearly a megabyte with its length",
         {{"HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(megabyte.size() + 16) +
               "\r\n\r\nfirmwareversion=",
           megabyte},
          true},
         std::wstring(kMaxAnswerValueChars, L'v'),
         true},
        {"counted in characters, not bytes",
         {{kHead + "firmwareversion=" + std::string(kMaxAnswerValueChars - 1, 'v') +
           "\xe7\x89\x88\xe7\x89\x88"}},
         std::wstring(kMaxAnswerValueChars - 1, L'v') + L"\u7248",
         true},
        {"a character beyond U+FFFF stays whole",
         {{kHead + "firmwareversion=" + std::string(kMaxAnswerValueChars - 1, 'v') +
           "\xf0\x9f\x98\x80!"}},
         std::wstring(kMaxAnswerValueChars - 1, L'v') + L"\U0001F600",
         true},
        {"chunked",
         {{chunked_head + "10\r\nfirmwareversion=\r\n3\r\nV10\r\n0\r\n\r\n"}, true},
         L"V10",
         false},
    };
    for (const Case& c : cases) {
        FirmwareResult result = Firmware(c.script);
        EXPECT_EQ(result.status, QueryStatus::kOk) << c.name;
        EXPECT_TRUE(result.version == c.version) << c.name << ": " << result.version.size();
        EXPECT_EQ(result.cut, c.cut) << c.name;
    }
}

// Answers that are not whole by their own framing: never a value, however much of it arrived.
TEST(QueryFirmwareVersion, AnAnswerCutOffIsNoValue) {
    const std::string chunked_head = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    constexpr size_t kCap = 256;
    const std::string past_cap = kHead + "firmwareversion=V1.2\r\n" + std::string(kCap, 'x');
    struct Case {
        const char* name;
        Script script;
        QueryStatus status;
    };
    const Case cases[] = {
        {"closes short of its length",
         {{"HTTP/1.1 200 OK\r\nContent-Length: 40\r\n\r\nfirmwareversion=V3.3\r\n"}},
         QueryStatus::kAnswerEndedEarly},
        {"closes in a chunk",
         {{chunked_head + "20\r\nfirmwareversion=V1.2\r\n"}},
         QueryStatus::kAnswerEndedEarly},
        {"closes before the last chunk",
         {{chunked_head + "16\r\nfirmwareversion=V1.2\r\n\r\n"}},
         QueryStatus::kAnswerEndedEarly},
        {"closes in the head", {{"HTTP/1.1 200 OK\r\nContent-Le"}}, QueryStatus::kAnswerEndedEarly},
        {"passes the cap with its length",
         {{"HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\nfirmwareversion=V1.2\r\n" +
           std::string(kCap, 'x')}},
         QueryStatus::kAnswerTooLong},
        {"passes the cap without a length", {{past_cap}}, QueryStatus::kAnswerTooLong},
        {"bare text past the cap",
         {{"firmwareversion=V1.2\r\n" + std::string(kCap, 'x')}},
         QueryStatus::kAnswerTooLong},
        {"whole at the cap",
         {{"HTTP/1.1 200 OK\r\nContent-Length: 22\r\n\r\nfirmwareversion=V1.2\r\n"}, true},
         QueryStatus::kOk},
        {"whole when chunked",
         {{chunked_head + "16\r\nfirmwareversion=V1.2\r\n\r\n0\r\n\r\n"}},
         QueryStatus::kOk},
    };
    for (const Case& c : cases) {
        ScriptedServer server(c.script);
        HttpClientOptions options;
        options.idle_timeout = milliseconds(5000);  // only the device's close ends these answers
        options.connect_port_override = server.Port();
        // A whole answer may fill the cap exactly.
        size_t whole = 0;
        for (const std::string& segment : c.script.segments) whole += segment.size();
        options.max_response_bytes = c.status == QueryStatus::kOk ? whole : kCap;
        const FirmwareResult result =
            QueryFirmwareVersion(CHttpClient({}, options), kLoopback, "UTF-8");
        EXPECT_EQ(result.status, c.status) << c.name;
        EXPECT_EQ(result.version, c.status == QueryStatus::kOk ? L"V1.2" : L"") << c.name;
    }
}

TEST(ReadP2pSettings, SaysWhenAValueWasCut) {
    ScriptedServer id_server(
        {{kHead + "gethkp2pid=cam01:" + std::string(2 * kMaxAnswerValueChars, 'p')}});
    HttpClientOptions options;
    options.idle_timeout = milliseconds(300);
    options.connect_port_override = id_server.Port();
    P2pReadResult result = ReadP2pSettings(CHttpClient({"admin", "admin"}, options), kLoopback, "");
    EXPECT_EQ(result.id_status, QueryStatus::kOk);
    EXPECT_TRUE(result.cut);
    EXPECT_EQ(result.user_id, L"cam01");
    // The limit applies to the whole "id:password" text before it is split: "cam01:" takes 6 of
    // the 4096 characters, which leaves 4090 for the password.
    EXPECT_EQ(result.password, std::wstring(kMaxAnswerValueChars - 6, L'p'));
}

// No server is started: a host that is not a dotted address must give kInvalidHost before any
// connection is tried.
TEST(QueryFirmwareVersion, InvalidHostSendsNothing) {
    CHttpClient client;
    EXPECT_EQ(QueryFirmwareVersion(client, {"camera.local", 80}, "").status,
              QueryStatus::kInvalidHost);
}

TEST(SplitP2pId, FirstColonSplits) {
    struct Case {
        std::optional<std::wstring> rest;
        const wchar_t* user;
        std::optional<std::wstring> password;
    };
    // A missing colon and a missing marker differ in the password: without a colon it is nullopt,
    // so the field keeps its text, while without the marker it is an empty string, which clears
    // the field.
    const Case cases[] = {
        {L"user:pass", L"user", L"pass"},
        {L"user:pa:ss\r\n", L"user", L"pa:ss\r\n"},  // later colons and line ends stay
        {L":pass", L"", L"pass"},
        {L"user:", L"user", L""},
        {L"nocolon", L"", std::nullopt},  // password field keeps its text
        {L"", L"", std::nullopt},
        {std::nullopt, L"", L""},  // marker absent: both cleared
    };
    for (const Case& c : cases) {
        // The user starts as "old" and the password as nullopt, so a row that expects an empty
        // string fails if the function leaves its output untouched.
        std::wstring user = L"old";
        std::optional<std::wstring> password;
        SplitP2pId(c.rest, user, password);
        EXPECT_EQ(user, c.user) << c.rest.value_or(L"<absent>");
        EXPECT_EQ(password, c.password) << c.rest.value_or(L"<absent>");
    }
}

TEST(ReadP2pSettings, IdAndServerMarkers) {
    ScriptedServer id_server({{kHead + "gethkp2pid=cam01:pa:ss\r\n"}});
    HttpClientOptions options;
    options.idle_timeout = milliseconds(300);
    options.connect_port_override = id_server.Port();
    // The second request finds no listener left: it must still be sent and fail on its own.
    P2pReadResult result = ReadP2pSettings(CHttpClient({"admin", "admin"}, options), kLoopback, "");
    EXPECT_EQ(result.id_status, QueryStatus::kOk);
    EXPECT_EQ(result.user_id, L"cam01");
    // The device's line end is no part of the value, so a save never writes it back.
    EXPECT_EQ(result.password, L"pa:ss");
    // Only the failure itself is checked, not its kind. The ID result above must stand although
    // the server request failed, because each request has its own status.
    EXPECT_NE(result.server_status, QueryStatus::kOk);
    EXPECT_EQ(result.server, L"");
}

TEST(ReadP2pSettings, MissingMarkersClearTheFields) {
    ScriptedServer id_server({{kHead + "error"}});
    HttpClientOptions options;
    options.idle_timeout = milliseconds(300);
    options.connect_port_override = id_server.Port();
    P2pReadResult result = ReadP2pSettings(CHttpClient({"admin", "admin"}, options), kLoopback, "");
    EXPECT_EQ(result.id_status, QueryStatus::kMarkerMissing);
    EXPECT_EQ(result.user_id, L"");
    // The optional must hold an empty string here; nullopt would compare unequal and would leave
    // the previous password in the field.
    EXPECT_EQ(result.password, L"");
}

// Fills in the default server and the encoding for tests that only need a valid plan.
P2pSavePlan Plan(const wchar_t* user, const wchar_t* password, const wchar_t* server) {
    return PlanP2pSave({user, password, server}, L"p2p.default.test", "UTF-8");
}

TEST(PlanP2pSave, ReplacementsAndEncoding) {
    struct Case {
        const char* name;
        P2pFields fields;
        std::string path;
        P2pFields shown;
    };
    // Three bytes are the shortest value sent as it is: "srv" stays, while "ab" becomes two blanks
    // (%20%20) and the server "x" becomes the default. Only the server loses a final line feed,
    // and only one: "srv\n\n" is sent as "srv%0A", and "host name\r\n" keeps its carriage return
    // as %0D. The `shown` server keeps both line feeds, so the trimming affects only what is sent.
    // Colons in a password stay unencoded, since the device splits at the first one.
    const Case cases[] = {
        {"plain",
         {L"cam01", L"secret", L"p2p.example.net"},
         "/vb.htm?hkp2pid=cam01:secret&hkp2pserverurl=p2p.example.net",
         {L"cam01", L"secret", L"p2p.example.net"}},
        {"short values",
         {L"ab", L"", L"x"},
         "/vb.htm?hkp2pid=%20%20:%20%20&hkp2pserverurl=p2p.default.test",
         {L"", L"", L"p2p.default.test"}},
        {"password with colon",
         {L"cam01", L"pa:ss", L"srv"},
         "/vb.htm?hkp2pid=cam01:pa:ss&hkp2pserverurl=srv",
         {L"cam01", L"pa:ss", L"srv"}},
        {"blanks, & and line ends",
         {L"my cam", L"a&b\r\n", L"host name\r\n"},
         "/vb.htm?hkp2pid=my%20cam:a%26b%0D%0A&hkp2pserverurl=host%20name%0D",
         {L"my cam", L"a&b\r\n", L"host name\r\n"}},
        {"non-ASCII",
         {L"\u6444\u50cf\u673a", L"pw\u00e9x", L"srv"},
         "/vb.htm?hkp2pid=%E6%91%84%E5%83%8F%E6%9C%BA:pw%C3%A9x&hkp2pserverurl=srv",
         {L"\u6444\u50cf\u673a", L"pw\u00e9x", L"srv"}},
        {"one final line feed dropped",
         {L"cam01", L"secret", L"srv\n\n"},
         "/vb.htm?hkp2pid=cam01:secret&hkp2pserverurl=srv%0A",
         {L"cam01", L"secret", L"srv\n\n"}},
    };
    for (const Case& c : cases) {
        P2pSavePlan plan = PlanP2pSave(c.fields, L"p2p.default.test", "UTF-8");
        EXPECT_EQ(plan.refusal, P2pSaveRefusal::kNone) << c.name;
        EXPECT_EQ(plan.path, c.path) << c.name;
        EXPECT_EQ(plan.shown.user_id, c.shown.user_id) << c.name;
        EXPECT_EQ(plan.shown.password, c.shown.password) << c.name;
        EXPECT_EQ(plan.shown.server, c.shown.server) << c.name;
    }
}

TEST(PlanP2pSave, RefusesInsteadOfCutting) {
    // These strings are exactly at the limits of 31 and 63 bytes, so one more character in a row
    // passes the limit.
    const std::wstring b31(31, L'u');
    const std::wstring b63(63, L's');
    struct Case {
        const char* name;
        P2pFields fields;
        P2pSaveRefusal refusal;
    };
    const Case cases[] = {
        {"colon", {L"user:x", L"secret", L"srv"}, P2pSaveRefusal::kUserIdHasColon},
        {"at the limits",
         {b31, b31, b63},
         P2pSaveRefusal::kNone},  // every limit reached, none passed
        {"long user", {b31 + L"u", L"secret", L"srv"}, P2pSaveRefusal::kUserIdTooLong},
        {"long password", {L"cam", b31 + L"p", L"srv"}, P2pSaveRefusal::kPasswordTooLong},
        {"long server", {L"cam", L"secret", b63 + L"s"}, P2pSaveRefusal::kServerTooLong},
        {"line feed",
         {L"cam", L"secret", b63 + L"\n"},
         P2pSaveRefusal::kNone},  // the line feed goes first
        {"bytes count",
         {std::wstring(16, L'\u00e9'), L"secret", L"srv"},
         P2pSaveRefusal::kUserIdTooLong},
    };
    for (const Case& c : cases) {
        P2pSavePlan plan = PlanP2pSave(c.fields, L"p2p.default.test", "UTF-8");
        EXPECT_EQ(plan.refusal, c.refusal) << c.name;
        // A refused plan must carry no path, so there is no shortened or partial request that
        // could be sent by mistake.
        if (c.refusal != P2pSaveRefusal::kNone) {
            EXPECT_EQ(plan.path, "") << c.name;
        }
    }
}

TEST(PlanP2pSave, CharacterOutsideTheDeviceEncodingIsRefused) {
    // ISO-8859-1 ends at U+00FF, so U+6444 has no byte in it, and the plan is refused instead of a
    // substitute being sent.
    EXPECT_EQ(PlanP2pSave({L"\u6444\u50cf", L"secret", L"srv"}, L"d", "ISO-8859-1").refusal,
              P2pSaveRefusal::kNotEncodable);
}

// The automatic encoding knows no form for a device to read other characters in.
TEST(PlanP2pSave, AutomaticEncodingTakesAsciiOnly) {
    EXPECT_EQ(PlanP2pSave({L"cam01", L"secret", L"srv.example"}, L"d", "auto").path,
              "/vb.htm?hkp2pid=cam01:secret&hkp2pserverurl=srv.example");
    for (const P2pFields& fields :
         {P2pFields{L"\u6444\u50cf", L"secret", L"srv"}, P2pFields{L"cam01", L"caf\u00E9", L"srv"},
          P2pFields{L"cam01", L"secret", L"\u6444.example"}})
        EXPECT_EQ(PlanP2pSave(fields, L"d", "auto").refusal, P2pSaveRefusal::kNotAscii);
}

TEST(SaveP2pSettings, OkAsAWordOfASuccessAnswer) {
    struct Case {
        const char* name;
        Script script;
        bool saved;
        QueryStatus status;
    };
    const Case cases[] = {
        {"ok", {{kHead + "OK"}}, true, QueryStatus::kOk},
        {"status line alone",
         {{"HTTP/1.1 200 OK\r\n\r\nERROR"}},
         false,
         QueryStatus::kMarkerMissing},
        {"bare ok", {{"OK\r\n"}}, true, QueryStatus::kOk},
        {"refused",
         {{"HTTP/1.1 401 Unauthorized\r\n\r\nOK"}},
         false,
         QueryStatus::kRefusedCredentials},
        {"closed", {}, false, QueryStatus::kNoAnswer},
        {"stalls before its answer", Stall(kHead + "O"), false, QueryStatus::kTimedOut},
        {"stalls after OK", Stall(kHead + "OK"), true, QueryStatus::kOk},
        {"OK in a sentence", {{kHead + "save: OK."}}, true, QueryStatus::kOk},
        {"OK on its own line", {{kHead + "<html>\nOK\n</html>"}}, true, QueryStatus::kOk},
        {"letters of another word",
         {{"HTTP/1.1 500 Internal Server Error\r\n\r\nBROKEN"}},
         false,
         QueryStatus::kMarkerMissing},
        {"OK inside a word of a success",
         {{kHead + "LOOKUP BROKEN OK1 _OK"}},
         true,
         QueryStatus::kOk},
        {"a page not found",
         {{"HTTP/1.1 404 Not Found\r\n\r\nLOOKUP"}},
         false,
         QueryStatus::kMarkerMissing},
        {"OK from a failed status",
         {{"HTTP/1.1 500 Internal Server Error\r\n\r\nOK"}},
         false,
         QueryStatus::kMarkerMissing},
        {"other letters only", {{kHead + "BROKEN OKAY OK1"}}, false, QueryStatus::kMarkerMissing},
        {"other success status", {{"HTTP/1.1 204 No Content\r\n\r\nOK"}}, true, QueryStatus::kOk},
        {"cut short of its length",
         {{"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nOK"}},
         false,
         QueryStatus::kAnswerEndedEarly},
    };
    const P2pSavePlan plan = Plan(L"cam01", L"secret", L"srv");
    for (const Case& c : cases) {
        ScriptedServer server(c.script);
        P2pSaveResult result = SaveP2pSettings(ClientFor(server), kLoopback, plan, "");
        EXPECT_EQ(result.saved, c.saved) << c.name;
        EXPECT_EQ(result.status, c.status) << c.name;
    }
}

// The server a save would send back must come from a whole answer, or nothing is sent.
TEST(ResolveP2pServer, AServerFromACutAnswerIsNotTaken) {
    ScriptedServer server(
        {{"HTTP/1.1 200 OK\r\nContent-Length: 60\r\n\r\ngethkp2pserverurl=p2p.exa"}});
    const P2pServerResolution resolution =
        ResolveP2pServer(ClientFor(server), kLoopback, {L"cam01", L"secret", L""}, L"", "UTF-8");
    EXPECT_EQ(resolution.status, QueryStatus::kAnswerEndedEarly);
    EXPECT_EQ(resolution.fields.server, L"");
}

}  // namespace
}  // namespace vorlisk
