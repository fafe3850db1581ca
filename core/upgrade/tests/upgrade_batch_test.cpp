// SPDX-License-Identifier: MIT
#include "core/upgrade/upgrade_batch.h"

#include <gtest/gtest.h>

#include "core/upgrade/upload_package.h"

namespace vorlisk {
namespace {

// Records the steps instead of uploading; answers with the codes it is given, in turn.
struct RecordingSteps {
    std::vector<int> codes;
    std::vector<std::string> events;
    UpgradeBatchSteps Steps() {
        return {[this](const UpgradeTarget& t) { events.push_back("start " + t.ip_text); },
                [this](const std::string& host, int port) {
                    events.push_back("upload " + host + ":" + std::to_string(port));
                    const int code = codes.front();
                    codes.erase(codes.begin());
                    return code;
                }};
    }
};

TEST(RunUpgradeBatch, EachRowGoesToItsOwnAddressAndPortAndKeepsItsOutcome) {
    RecordingSteps steps{{kUploadCannotConnect, kUploadSucceeded}, {}};
    const auto outcomes = RunUpgradeBatch({{"10.0.0.5", 80}, {"10.0.0.6", 8080}}, steps.Steps());
    EXPECT_EQ(steps.events, (std::vector<std::string>{"start 10.0.0.5", "upload 10.0.0.5:80",
                                                      "start 10.0.0.6", "upload 10.0.0.6:8080"}));
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[0].code, kUploadCannotConnect);  // not hidden by the later success
    EXPECT_EQ(outcomes[1].code, kUploadSucceeded);
    EXPECT_FALSE(AllSucceeded(outcomes));
}

TEST(RunUpgradeBatch, AnIpTextThatIsNoAddressIsNeverUsedAsAHost) {
    RecordingSteps steps{{kUploadSucceeded}, {}};
    const auto outcomes =
        RunUpgradeBatch({{"evil.example.com", 80}, {"10.0.0.6", 80}}, steps.Steps());
    EXPECT_EQ(outcomes[0].code, kUploadCannotResolve);
    EXPECT_EQ(steps.events, (std::vector<std::string>{"start evil.example.com", "start 10.0.0.6",
                                                      "upload 10.0.0.6:80"}));
}

TEST(RunUpgradeBatch, ACancelLeavesTheRestUnstarted) {
    RecordingSteps steps{{kUploadSucceeded, kUploadCancelled}, {}};
    const auto outcomes =
        RunUpgradeBatch({{"10.0.0.5", 80}, {"10.0.0.6", 80}, {"10.0.0.7", 80}}, steps.Steps());
    EXPECT_EQ(outcomes[0].code, kUploadSucceeded);
    EXPECT_EQ(outcomes[1].code, kUploadCancelled);
    EXPECT_EQ(outcomes[2].code, std::nullopt);
    EXPECT_EQ(steps.events.size(), 4u);
}

TEST(AllSucceeded, NeedsAtLeastOneDevice) {
    EXPECT_FALSE(AllSucceeded({}));
    EXPECT_TRUE(AllSucceeded({{"10.0.0.5", 80, kUploadSucceeded}}));
}

}  // namespace
}  // namespace vorlisk
