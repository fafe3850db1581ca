// SPDX-License-Identifier: MIT
// Many devices' firmware versions at once, against scripted answers on loopback.
#include "core/webapi/firmware_reader.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>

#include "core/platform/tests/loopback_socket.h"
#include "core/webapi/tests/scripted_server.h"

namespace vorlisk {
namespace {

using std::chrono::milliseconds;
using testing::Script;
using testing::ScriptedServer;
using testing::UnusedPort;

// Reads six loopback devices through one ReadFirmwareVersions call and checks that each outcome
// lands at its target's index. The targets carry the servers' real ports, so a single client
// without a port override reaches them all. The first test repeats the read at several degrees of
// parallelism and counts the callbacks; the second cancels from inside the callback and expects
// the remaining entries to stay empty.
const std::string kHead = "HTTP/1.1 200 OK\r\n\r\n";

CHttpClient ShortWaits() {
    HttpClientOptions options;
    options.connect_timeout = milliseconds(2000);
    options.idle_timeout = milliseconds(300);
    return CHttpClient({"admin", "admin"}, options);
}

// Devices that answer with their version, one that refuses connections, one that never
// answers, one that answers without the value and one that closes short of its length.
struct Devices {
    Devices() {
        for (const char* version : {"V1", "V2", "V3"})
            servers.push_back(
                std::make_unique<ScriptedServer>(Script{{kHead + "firmwareversion=" + version}}));
        servers.push_back(std::make_unique<ScriptedServer>(Script{{}, true}));
        servers.push_back(std::make_unique<ScriptedServer>(Script{{kHead + "error"}}));
        servers.push_back(std::make_unique<ScriptedServer>(
            Script{{"HTTP/1.1 200 OK\r\nContent-Length: 30\r\n\r\nfirmwareversion=V3.3"}}));
        for (const auto& server : servers)
            targets.push_back({"127.0.0.1", static_cast<int32_t>(server->Port())});
        targets.insert(targets.begin() + 1, DeviceTarget{"127.0.0.1", refused.Port()});
    }
    UnusedPort refused;
    std::vector<std::unique_ptr<ScriptedServer>> servers;
    std::vector<DeviceTarget> targets;
};

TEST(ReadFirmwareVersions, EveryDevicesOutcomeInTargetOrderAndEachAsItCame) {
    for (size_t parallel : {1, 3, 8}) {
        Devices devices;
        std::mutex mutex;
        std::vector<int> reported(devices.targets.size(), 0);
        FirmwareReadControl control;
        control.parallel = parallel;
        control.on_result = [&](size_t index, const FirmwareResult& result) {
            std::lock_guard lock(mutex);
            ++reported[index];
            EXPECT_EQ(index == 0, result.version == L"V1") << index;
        };
        const auto results = ReadFirmwareVersions(ShortWaits(), devices.targets, "UTF-8", control);
        ASSERT_EQ(results.size(), 7u);
        EXPECT_EQ(reported, std::vector<int>(7, 1)) << parallel;
        for (const auto& result : results) ASSERT_TRUE(result) << parallel;
        EXPECT_EQ(results[0]->version, L"V1");
        EXPECT_EQ(results[1]->status, QueryStatus::kUnreachable);
        EXPECT_EQ(results[2]->version, L"V2");
        EXPECT_EQ(results[3]->version, L"V3");
        EXPECT_EQ(results[4]->status, QueryStatus::kTimedOut);
        EXPECT_EQ(results[5]->status, QueryStatus::kMarkerMissing);
        EXPECT_STREQ(DescribeFirmwareOutcome(results[0]), "ok");
        EXPECT_STREQ(DescribeFirmwareOutcome(results[4]), "the device did not answer in time");
        EXPECT_EQ(results[6]->version, L"");
        EXPECT_STREQ(DescribeFirmwareOutcome(results[6]), "the device's answer ended early");
    }
}

TEST(ReadFirmwareVersions, ACancelAsksNoFurtherDevice) {
    Devices devices;
    bool cancelled = false;
    FirmwareReadControl control;
    control.parallel = 1;
    // With one device at a time, the first result sets the flag before the second device is asked;
    // with more in parallel, other requests could already be under way.
    control.on_result = [&](size_t, const FirmwareResult&) { cancelled = true; };
    control.cancelled = [&] { return cancelled; };
    const auto results = ReadFirmwareVersions(ShortWaits(), devices.targets, "UTF-8", control);
    ASSERT_TRUE(results[0]);
    EXPECT_EQ(results[0]->version, L"V1");
    for (size_t i = 1; i < results.size(); ++i) EXPECT_FALSE(results[i]) << i;
    EXPECT_STREQ(DescribeFirmwareOutcome(results[1]), "not asked (cancelled)");
}

}  // namespace
}  // namespace vorlisk
