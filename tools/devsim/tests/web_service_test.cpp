// SPDX-License-Identifier: MIT
// The web client against devsim's web server on loopback: queries, credentials, the save round
// trip and every fault mode.
#include <gtest/gtest.h>

#include <chrono>

#include "core/webapi/firmware_query.h"
#include "core/webapi/p2p_settings.h"
#include "tools/devsim/tcp_service.h"
#include "tools/devsim/web_server.h"

namespace vorlisk::devsim {
namespace {

using std::chrono::milliseconds;

// Runs the web client's queries and saves against a TcpService on loopback and compares their
// status and texts with what the devices hold. Start opens one port per device, Target turns a
// device's index into its address and port, and Stored copies the device out under the lock, so a
// test can look at both ends of an exchange. The last two tests call AnswerWebRequest directly on
// a SimDevice, with no service or socket.
SimDevice Device(const std::string& ip, const std::string& fault = "") {
    SimDevice device;
    device.ip = ip;
    device.http_port = 0;
    device.web_fault = fault;
    device.p2p_id = "cam01";
    device.p2p_password = "pa:ss\r\n";
    device.p2p_server = "p2p.test";
    return device;
}

// devsim's TCP service for a few devices, each on its own ephemeral loopback port.
class WebService : public ::testing::Test {
  protected:
    void Start(std::vector<SimDevice> devices) {
        registry_ = std::make_unique<DeviceRegistry>(std::move(devices));
        service_ = StartTcpService(*registry_, "127.0.0.1");
        ASSERT_TRUE(service_);
    }
    DeviceTarget Target(size_t index) {
        const uint32_t port = registry_->With([&](auto& all) { return all[index].http_port; });
        return {"127.0.0.1", static_cast<int32_t>(port)};
    }
    SimDevice Stored(size_t index) {
        return registry_->With([&](auto& all) { return all[index]; });
    }
    // The user and the default password are those a SimDevice starts with, so a test has to pass
    // another password to be refused.
    static CHttpClient Client(std::string password = "admin",
                              milliseconds total = HttpClientOptions().total_timeout) {
        HttpClientOptions options;
        options.connect_timeout = milliseconds(2000);
        // Generous: a loaded machine (or Wine) can pause the pair longer than a split answer's gap.
        options.idle_timeout = milliseconds(3000);
        options.total_timeout = total;
        return CHttpClient({"admin", std::move(password)}, options);
    }

    std::unique_ptr<DeviceRegistry> registry_;
    std::unique_ptr<TcpService> service_;
};

// All four devices hold the same firmware text, so the way it is sent must not show in the result.
TEST_F(WebService, FirmwareVersionWithEveryAnswerShape) {
    Start({Device("127.0.0.1"), Device("127.0.0.1", "split"), Device("127.0.0.1", "split_marker"),
           Device("127.0.0.1", "keepalive")});
    for (size_t i = 0; i < 4; ++i) {
        FirmwareResult result = QueryFirmwareVersion(Client(), Target(i), "");
        EXPECT_EQ(result.status, QueryStatus::kOk) << Stored(i).web_fault;
        EXPECT_EQ(result.version, L"V2.4.1 build 20261201") << Stored(i).web_fault;
    }
}

TEST_F(WebService, WrongCredentialsAreRefused) {
    Start({Device("127.0.0.1")});
    EXPECT_EQ(QueryFirmwareVersion(Client("wrong"), Target(0), "").status,
              QueryStatus::kRefusedCredentials);
    P2pSaveResult save = SaveP2pSettings(Client("wrong"), Target(0),
                                         PlanP2pSave({L"new", L"secret", L"srv"}, L"d", ""), "");
    EXPECT_FALSE(save.saved);
    // The id set by Device is still there, so the refused save did not reach it.
    EXPECT_EQ(Stored(0).p2p_id, "cam01");
}

TEST_F(WebService, FaultsEndInTheirOwnStatus) {
    struct Case {
        const char* fault;
        QueryStatus status;
    };
    const Case cases[] = {
        {"silent", QueryStatus::kTimedOut},
        {"refuse", QueryStatus::kUnreachable},
        {"close", QueryStatus::kNoAnswer},
        {"stall", QueryStatus::kTimedOut},    // not "no value": the value never came whole
        {"trickle", QueryStatus::kTimedOut},  // ended by the whole exchange's limit
    };
    std::vector<SimDevice> devices;
    for (const Case& c : cases) devices.push_back(Device("127.0.0.1", c.fault));
    Start(devices);
    // The total limit of 1500 ms is below the client's idle limit of 3000 ms, so it is the one
    // that ends the modes that never finish an answer.
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(QueryFirmwareVersion(Client("admin", milliseconds(1500)), Target(i), "").status,
                  cases[i].status)
            << cases[i].fault;
}

TEST_F(WebService, ReadsAPasswordWithColonAndLineEnd) {
    Start({Device("127.0.0.1")});
    P2pReadResult result = ReadP2pSettings(Client(), Target(0), "");
    EXPECT_EQ(result.id_status, QueryStatus::kOk);
    EXPECT_EQ(result.user_id, L"cam01");
    // The stored password is pa:ss followed by CR LF; the line end is cut while the colon stays
    // part of the password.
    EXPECT_EQ(result.password, L"pa:ss");
    EXPECT_EQ(result.server, L"p2p.test");
}

TEST_F(WebService, SaveThenGetReturnsWhatWasSaved) {
    Start({Device("127.0.0.1")});
    // What is saved and what a later query gives back. Line ends are cut, while inner spaces, &,
    // colons and non-ASCII letters survive. The last row reads back two spaces for id and password
    // and the default server passed to PlanP2pSave.
    struct Case {
        P2pFields fields;
        P2pFields read_back;
    };
    const Case cases[] = {
        {{L"cam02", L"secret", L"p2p.other.test"}, {L"cam02", L"secret", L"p2p.other.test"}},
        {{L"my cam", L"a&b c:d\r\n", L"host name\n"}, {L"my cam", L"a&b c:d", L"host name"}},
        {{L"\u6444\u50cf\u673a", L"p\u00e9ss", L"srv.test"},
         {L"\u6444\u50cf\u673a", L"p\u00e9ss", L"srv.test"}},
        {{L"x", L"", L""}, {L"  ", L"  ", L"p2p.default.test"}},
    };
    // One device takes all saves in turn, each replacing the one before. Plan, save and read are
    // given the same encoding, as text written in one and read in another would spoil the
    // non-ASCII row.
    for (const Case& c : cases) {
        P2pSavePlan plan = PlanP2pSave(c.fields, L"p2p.default.test", "UTF-8");
        ASSERT_EQ(plan.refusal, P2pSaveRefusal::kNone);
        P2pSaveResult save = SaveP2pSettings(Client(), Target(0), plan, "UTF-8");
        EXPECT_TRUE(save.saved);
        P2pReadResult read = ReadP2pSettings(Client(), Target(0), "UTF-8");
        EXPECT_EQ(read.user_id, c.read_back.user_id);
        EXPECT_EQ(read.password, c.read_back.password);
        EXPECT_EQ(read.server, c.read_back.server);
    }
}

TEST(AnswerWebRequest, UnknownPathAndBadRequest) {
    SimDevice device;
    // Matches the login of a default SimDevice. The first two requests carry it and get as far as
    // 404 and 400; the third leaves it out and gets 401.
    const std::string auth = "Authorization: Basic YWRtaW46YWRtaW4=\r\n";
    EXPECT_EQ(AnswerWebRequest("GET /vb.htm?other HTTP/1.1\r\n" + auth, device).status, 404);
    EXPECT_EQ(AnswerWebRequest("POST / HTTP/1.1\r\n" + auth, device).status, 400);
    EXPECT_EQ(AnswerWebRequest("GET /vb.htm?gethkp2pid HTTP/1.1\r\n", device).status, 401);
}

TEST(AnswerWebRequest, LogHidesThePasswords) {
    SimDevice device;
    WebReply reply = AnswerWebRequest(
        "GET /vb.htm?hkp2pid=cam:topsecret&hkp2pserverurl=s HTTP/1.1\r\n"
        "Authorization: Basic YWRtaW46YWRtaW4=\r\n",
        device);
    // The text after the colon in hkp2pid became the password, so the save really took place and
    // the log line had something to hide.
    EXPECT_EQ(device.p2p_password, "topsecret");
    EXPECT_EQ(reply.log_line.find("topsecret"), std::string::npos) << reply.log_line;
    EXPECT_EQ(reply.log_line.find("admin"), std::string::npos) << reply.log_line;
}

}  // namespace
}  // namespace vorlisk::devsim
