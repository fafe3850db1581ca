// SPDX-License-Identifier: MIT
#include "core/upgrade/upgrade_batch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "core/upgrade/upload_package.h"

namespace vorlisk {
namespace {

// Checks how RunUpgradeBatch turns a list of targets into outcomes in the same order, with the
// uploads replaced by callbacks so that no device is contacted. The sequential tests use
// RecordingSteps, which hands out prepared results and logs each step; the parallel ones write
// their own callbacks and guard the shared state with a mutex. An outcome without a result stands
// for a target that was not started, which is how the cancel tests tell skipped rows from failed
// ones.
constexpr UploadResult kSucceeded = UploadResult::Device(kUploadSucceeded);
constexpr UploadResult kCancelled = UploadResult::Tool(kUploadCancelled);

// Records the steps instead of uploading; answers with the results it is given, in turn.
struct RecordingSteps {
    // Consumed from the front, one per upload. A test must supply at least as many as the uploads
    // it expects, since front() on an empty vector is undefined.
    std::vector<UploadResult> results;
    std::vector<std::string> events;
    // The callbacks capture this, so the recorder must outlive the batch and must not be moved
    // while the steps are in use.
    UpgradeBatchSteps Steps() {
        UpgradeBatchSteps steps;
        steps.before_each = [this](size_t, const UpgradeTarget& t) {
            events.push_back("start " + t.ip_text);
        };
        steps.upload = [this](size_t, const std::string& host, int port) {
            events.push_back("upload " + host + ":" + std::to_string(port));
            const UploadResult result = results.front();
            results.erase(results.begin());
            return result;
        };
        return steps;
    }
};

const std::vector<UpgradeTarget> kThree = {{"10.0.0.5", 80}, {"10.0.0.6", 80}, {"10.0.0.7", 80}};

TEST(RunUpgradeBatch, EachRowGoesToItsOwnAddressAndPortAndKeepsItsOutcome) {
    RecordingSteps steps{{UploadResult::Tool(kUploadCannotConnect), kSucceeded}, {}};
    const auto outcomes = RunUpgradeBatch({{"10.0.0.5", 80}, {"10.0.0.6", 8080}}, steps.Steps());
    EXPECT_EQ(steps.events, (std::vector<std::string>{"start 10.0.0.5", "upload 10.0.0.5:80",
                                                      "start 10.0.0.6", "upload 10.0.0.6:8080"}));
    // Stops the test on a wrong count, before the indexing below could run past the end.
    ASSERT_EQ(outcomes.size(), 2u);
    // Not hidden by the later success.
    EXPECT_EQ(outcomes[0].result, UploadResult::Tool(kUploadCannotConnect));
    EXPECT_EQ(outcomes[1].result, kSucceeded);
    EXPECT_FALSE(AllSucceeded(outcomes));
}

TEST(RunUpgradeBatch, AnIpTextThatIsNoAddressIsNeverUsedAsAHost) {
    // One result is enough because the first row must not reach upload; it still logs its start,
    // and the second row takes the result.
    RecordingSteps steps{{kSucceeded}, {}};
    const auto outcomes =
        RunUpgradeBatch({{"evil.example.com", 80}, {"10.0.0.6", 80}}, steps.Steps());
    EXPECT_EQ(outcomes[0].result, UploadResult::Tool(kUploadCannotResolve));
    EXPECT_EQ(steps.events, (std::vector<std::string>{"start evil.example.com", "start 10.0.0.6",
                                                      "upload 10.0.0.6:80"}));
}

TEST(RunUpgradeBatch, ACancelLeavesTheRestUnstarted) {
    RecordingSteps steps{{kSucceeded, kCancelled}, {}};
    const auto outcomes = RunUpgradeBatch(kThree, steps.Steps());
    EXPECT_EQ(outcomes[0].result, kSucceeded);
    EXPECT_EQ(outcomes[1].result, kCancelled);
    EXPECT_EQ(outcomes[2].result, std::nullopt);
    // Two starts and two uploads: the third target does not even get its before_each call.
    EXPECT_EQ(steps.events.size(), 4u);
}

// A device may answer any number: one that equals the tool's "cancelled" is its own failure.
TEST(RunUpgradeBatch, ADeviceCodeOfTheCancelsNumberDoesNotStopTheBatch) {
    RecordingSteps steps{{UploadResult::Device(kUploadCancelled), kSucceeded, kSucceeded}, {}};
    const auto outcomes = RunUpgradeBatch(kThree, steps.Steps());
    EXPECT_EQ(outcomes[0].result, UploadResult::Device(kUploadCancelled));
    EXPECT_EQ(outcomes[1].result, kSucceeded);
    EXPECT_EQ(outcomes[2].result, kSucceeded);
    EXPECT_FALSE(AllSucceeded(outcomes));
    EXPECT_EQ(UploadCodeReason(*outcomes[0].result), "device code 206");
}

TEST(RunUpgradeBatch, TheOperatorsCancelStartsNothingMore) {
    // Three results are supplied although one is used, so a batch that failed to stop would show
    // extra successes instead of running out of results.
    RecordingSteps recording{{kSucceeded, kSucceeded, kSucceeded}, {}};
    UpgradeBatchSteps steps = recording.Steps();
    bool cancelled = false;
    // The flag goes up after the first upload has ended, so that row keeps its success and the
    // next check stops the batch.
    steps.after_each = [&](size_t, const DeviceUpgradeOutcome&) { cancelled = true; };
    steps.cancelled = [&] { return cancelled; };
    const auto outcomes = RunUpgradeBatch(kThree, steps);
    EXPECT_EQ(outcomes[0].result, kSucceeded);
    EXPECT_EQ(outcomes[1].result, std::nullopt);
    EXPECT_EQ(outcomes[2].result, std::nullopt);
}

// Uploads that finish in the opposite order from their start: each waits until the one after
// it has ended, which only a batch running them all at once can bring about.
TEST(RunUpgradeBatch, SeveralAtOnceReportInTargetOrder) {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<bool> ended(kThree.size(), false);
    std::vector<size_t> end_order;
    UpgradeBatchSteps steps;
    steps.upload = [&](size_t index, const std::string&, int) {
        std::unique_lock lock(mutex);
        // With three targets, index 2 passes at once because 2 + 1 equals the size; its after_each
        // then releases index 1, and that one releases index 0. The wait gives up the mutex
        // meanwhile, and its 20 s limit makes a batch that runs one at a time fail instead of
        // hang.
        const bool next_ended = changed.wait_for(lock, std::chrono::seconds(20), [&] {
            return index + 1 == ended.size() || ended[index + 1];
        });
        // Gives the codes 10, 11 and 12, so a result stored in the wrong row shows up below.
        return next_ended ? UploadResult::Device(static_cast<int>(index) + 10)
                          : UploadResult::Tool(kUploadNoFirstReply);
    };
    steps.after_each = [&](size_t index, const DeviceUpgradeOutcome& outcome) {
        std::lock_guard lock(mutex);
        EXPECT_EQ(outcome.host, kThree[index].ip_text);
        // Set here and not in upload, so the next upload is released after this report has begun
        // and end_order is fixed as 2, 1, 0.
        ended[index] = true;
        end_order.push_back(index);
        changed.notify_all();
    };
    const auto outcomes = RunUpgradeBatch(kThree, steps, 3);
    EXPECT_EQ(end_order, (std::vector<size_t>{2, 1, 0}));
    for (size_t i = 0; i < outcomes.size(); ++i) {
        EXPECT_EQ(outcomes[i].host, kThree[i].ip_text);
        EXPECT_EQ(outcomes[i].result, UploadResult::Device(static_cast<int>(i) + 10));
    }
}

// A cancel while several run: each running upload ends cancelled, none of the rest starts.
TEST(RunUpgradeBatch, ACancelWhileSeveralRunEndsThemAll) {
    std::mutex mutex;
    std::condition_variable changed;
    size_t running = 0;
    bool cancelled = false;
    UpgradeBatchSteps steps;
    steps.upload = [&](size_t, const std::string&, int) {
        std::unique_lock lock(mutex);
        // Counts uploads started and is not lowered again. The second one raises the flag and
        // wakes the first; if two never overlap, the first times out and returns a success that
        // fails the test.
        if (++running == 2) {
            cancelled = true;  // the operator presses Cancel once two run
            changed.notify_all();
        }
        changed.wait_for(lock, std::chrono::seconds(20), [&] { return cancelled; });
        return cancelled ? kCancelled : kSucceeded;
    };
    steps.cancelled = [&] {
        // Takes the same mutex as upload, so upload must not call this callback while it holds the
        // lock.
        std::lock_guard lock(mutex);
        return cancelled;
    };
    const std::vector<UpgradeTarget> five(5, UpgradeTarget{"10.0.0.5", 80});
    // Two at a time out of five leaves three targets that must stay without a result.
    const auto outcomes = RunUpgradeBatch(five, steps, 2);
    EXPECT_EQ(outcomes[0].result, kCancelled);
    EXPECT_EQ(outcomes[1].result, kCancelled);
    for (size_t i = 2; i < outcomes.size(); ++i) EXPECT_EQ(outcomes[i].result, std::nullopt);
}

TEST(AllSucceeded, NeedsAtLeastOneDeviceAndTheDevicesOwnZero) {
    EXPECT_FALSE(AllSucceeded({}));
    EXPECT_TRUE(AllSucceeded({{"10.0.0.5", 80, kSucceeded}}));
    // A zero made by the tool is not a success; the zero has to come from the device.
    EXPECT_FALSE(AllSucceeded({{"10.0.0.5", 80, UploadResult::Tool(0)}}));
}

}  // namespace
}  // namespace vorlisk
