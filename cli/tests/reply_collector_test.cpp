// SPDX-License-Identifier: MIT
#include "cli/reply_collector.h"

#include <gtest/gtest.h>

#include <string>

#include "core/discovery/tests/reply_fixture.h"

namespace vorlisk::cli {
namespace {

// Queues `count` replies from distinct addresses.
void QueueDevices(ReplyQueue& queue, size_t count) {
    // The replies are gathered first and handed over in one Push, so the collector finds the full
    // count waiting when a test starts taking.
    std::vector<std::unique_ptr<DeviceReply>> replies;
    for (size_t i = 0; i < count; ++i) {
        test::ReplyFields fields;
        fields.ip = "10.1." + std::to_string(i / 250) + "." + std::to_string(i % 250 + 1);
        replies.push_back(std::make_unique<DeviceReply>(DeviceReply{test::MakeReply(fields), 1}));
    }
    queue.Push(replies);
}

// The deadline lies a second in the past, yet some rows are expected: progress is made even when
// the caller is late. The queue has to hold more than one slice, or the upper bound of 1000 would
// fail.
TEST(ReplyCollector, StopsAtAPassedTimeAfterOneSliceAndLeavesTheRestQueued) {
    ReplyQueue queue;
    QueueDevices(queue, 1000);
    ReplyCollector collector(queue, "UTF-8");
    EXPECT_FALSE(collector.TakeUntil(ReplyCollector::Clock::now() - std::chrono::seconds(1)));
    EXPECT_GT(collector.Table().Size(), 0u);
    EXPECT_LT(collector.Table().Size(), 1000u);
    EXPECT_EQ(collector.LostReplies(), queue.Size());  // what was not taken counts as lost
}

// An hour cannot run out here, so a true result means that the queue ran empty before the
// deadline.
TEST(ReplyCollector, EmptiesTheQueueWhenThereIsTime) {
    ReplyQueue queue;
    QueueDevices(queue, 1000);
    ReplyCollector collector(queue, "UTF-8");
    EXPECT_TRUE(collector.TakeUntil(ReplyCollector::Clock::now() + std::chrono::hours(1)));
    EXPECT_EQ(collector.Table().Size(), 1000u);
    EXPECT_EQ(collector.LostReplies(), 0u);
    EXPECT_GT(collector.LastListed(), 0.0);
}

TEST(ReplyCollector, KnowsWhenTheLastNewRowCame) {
    ReplyQueue queue;
    ReplyCollector collector(queue, "UTF-8");
    EXPECT_FALSE(collector.LastAdded());
    // Taken before anything is queued, so the time recorded for a new row cannot be earlier on the
    // same clock.
    const auto before = ReplyCollector::Clock::now();
    QueueDevices(queue, 2);
    collector.TakeUntil(ReplyCollector::Clock::now() + std::chrono::hours(1));
    // Stops the test here when no time was recorded, because the next line dereferences the
    // optional.
    ASSERT_TRUE(collector.LastAdded());
    EXPECT_GE(*collector.LastAdded(), before);
}

// The end is the earlier of two times: sending plus the wait, and the last new device plus the
// idle time, with a device found before the sending ended counted from it. A device at 1900 ms
// would give 1900 + 300 = 2200, cut to 2000; one at -40 counts as 0 and gives 300.
TEST(CollectingEnd, Table) {
    using std::chrono::milliseconds;
    // A fixed time instead of the clock's makes each expected end exact.
    const ReplyCollector::Clock::time_point sent{std::chrono::seconds(100)};
    struct Case {
        const char* what;
        std::optional<milliseconds> until_idle;
        std::optional<milliseconds> last_added;  // after `sent`
        milliseconds end;                        // after `sent`
    };
    const Case cases[] = {
        {"plain wait", std::nullopt, milliseconds(50), milliseconds(2000)},
        {"idle after the last device", milliseconds(300), milliseconds(50), milliseconds(350)},
        {"no device: the wait", milliseconds(300), std::nullopt, milliseconds(2000)},
        {"a device during the sending counts from the sending", milliseconds(300),
         milliseconds(-40), milliseconds(300)},
        {"never past the wait", milliseconds(300), milliseconds(1900), milliseconds(2000)},
    };
    for (const Case& c : cases) {
        std::optional<ReplyCollector::Clock::time_point> last;
        if (c.last_added)
            last = sent + *c.last_added;
        EXPECT_EQ(CollectingEnd(sent, milliseconds(2000), c.until_idle, last), sent + c.end)
            << c.what;
    }
}

}  // namespace
}  // namespace vorlisk::cli
