// SPDX-License-Identifier: MIT
#include "core/discovery/reply_collector.h"

#include <gtest/gtest.h>

#include <string>

#include "core/discovery/tests/reply_fixture.h"

namespace vorlisk {
namespace {

// Queues `count` replies from distinct addresses.
void QueueDevices(ReplyQueue& queue, size_t count) {
    std::vector<std::unique_ptr<DeviceReply>> replies;
    for (size_t i = 0; i < count; ++i) {
        test::ReplyFields fields;
        fields.ip = "10.1." + std::to_string(i / 250) + "." + std::to_string(i % 250 + 1);
        replies.push_back(std::make_unique<DeviceReply>(DeviceReply{test::MakeReply(fields), 1}));
    }
    queue.Push(replies);
}

TEST(ReplyCollector, StopsAtAPassedTimeAfterOneSliceAndLeavesTheRestQueued) {
    ReplyQueue queue;
    QueueDevices(queue, 1000);
    ReplyCollector collector(queue, "UTF-8");
    // The time is already past, yet one slice is still taken before the clock stops the work. The
    // table therefore ends up with some of the 1000 devices, but not all.
    EXPECT_FALSE(collector.TakeUntil(ReplyCollector::Clock::now() - std::chrono::seconds(1)));
    EXPECT_GT(collector.Table().Size(), 0u);
    EXPECT_LT(collector.Table().Size(), 1000u);
    EXPECT_EQ(collector.LostReplies(), queue.Size());  // what was not taken counts as lost
}

TEST(ReplyCollector, EmptiesTheQueueWhenThereIsTime) {
    ReplyQueue queue;
    QueueDevices(queue, 1000);
    ReplyCollector collector(queue, "UTF-8");
    // An hour is as good as no limit here, so the call returns true because the queue ran empty.
    EXPECT_TRUE(collector.TakeUntil(ReplyCollector::Clock::now() + std::chrono::hours(1)));
    EXPECT_EQ(collector.Table().Size(), 1000u);
    EXPECT_EQ(collector.LostReplies(), 0u);
    EXPECT_GT(collector.LastListed(), 0.0);
    EXPECT_TRUE(collector.LastNewAt());
}

TEST(ReplyCollector, ARepeatIsNoNewRow) {
    ReplyQueue queue;
    QueueDevices(queue, 1);
    ReplyCollector collector(queue, "UTF-8");
    collector.TakeUntil(ReplyCollector::Clock::now() + std::chrono::hours(1));
    // Kept as a copy to compare with after the repeat.
    const auto first = collector.LastNewAt();
    QueueDevices(queue, 1);
    collector.TakeUntil(ReplyCollector::Clock::now() + std::chrono::hours(1));
    EXPECT_EQ(collector.LastNewAt(), first);
    EXPECT_EQ(collector.Table().Size(), 1u);
}

}  // namespace
}  // namespace vorlisk
