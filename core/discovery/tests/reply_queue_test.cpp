// SPDX-License-Identifier: MIT
#include "core/discovery/reply_queue.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vorlisk {
namespace {

// Checks the queue's limit, its order and its store of reusable reply blocks. This helper makes
// replies whose interface addresses count up from a given number, so a test can tell by that
// number which reply it got back. The batch calls move the blocks between the caller's vector and
// the queue, so the tests look at both sides.
std::vector<std::unique_ptr<DeviceReply>> Replies(size_t count, uint32_t first_interface) {
    std::vector<std::unique_ptr<DeviceReply>> replies;
    for (size_t i = 0; i < count; ++i) {
        replies.push_back(std::make_unique<DeviceReply>());
        replies.back()->interface_address = first_interface + static_cast<uint32_t>(i);
    }
    return replies;
}

TEST(ReplyQueue, FullQueueDropsTheNewestAndCountsThem) {
    ReplyQueue queue;
    auto first = Replies(ReplyQueue::kMaxQueuedReplies - 2, 0);
    EXPECT_EQ(queue.Push(first), ReplyQueue::kMaxQueuedReplies - 2);
    // Numbered from 1000000, far from the first batch, which starts at 0.
    auto batch = Replies(5, 1000000);
    // Two places are left, so two of the five go in and three are dropped. The single push after
    // it is dropped too, which makes the four counted below.
    EXPECT_EQ(queue.Push(batch), 2u);
    // The vector is emptied even though some of its replies were dropped.
    EXPECT_TRUE(batch.empty());
    EXPECT_FALSE(queue.Push(std::make_unique<DeviceReply>()));

    EXPECT_EQ(queue.Size(), ReplyQueue::kMaxQueuedReplies);
    EXPECT_EQ(queue.Dropped(), 4u);
    EXPECT_EQ(queue.Pop()->interface_address, 0u);  // the oldest stays first
}

TEST(ReplyQueue, RoomComesBackAsRepliesAreTakenAndClearResetsTheCount) {
    ReplyQueue queue;
    // One more than fits, so the drop count is 1 and Clear has something to reset.
    auto full = Replies(ReplyQueue::kMaxQueuedReplies + 1, 0);
    queue.Push(full);
    ASSERT_TRUE(queue.Pop());
    EXPECT_TRUE(queue.Push(std::make_unique<DeviceReply>()));
    queue.Clear();
    EXPECT_EQ(queue.Size(), 0u);
    EXPECT_EQ(queue.Dropped(), 0u);
}

TEST(ReplyQueue, ABatchIsTakenInOrder) {
    ReplyQueue queue;
    auto replies = Replies(5, 10);
    queue.Push(replies);
    std::vector<std::unique_ptr<DeviceReply>> taken;
    queue.PopBatch(taken, 3);
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_EQ(taken[2]->interface_address, 12u);
    // Adds to what is already in `taken`: asked for 10, it finds the remaining two, 13 and 14, and
    // makes five in all.
    queue.PopBatch(taken, 10);
    ASSERT_EQ(taken.size(), 5u);
    EXPECT_EQ(taken[4]->interface_address, 14u);
    EXPECT_EQ(queue.Size(), 0u);
}

TEST(ReplyQueue, RecycledBlocksComeBackAsSparesUpToTheirBound) {
    ReplyQueue queue;
    auto used = Replies(ReplyQueue::kMaxSpares + 10, 0);
    // Only the address is kept, to recognise the block later; its ownership moves on with `used`.
    const DeviceReply* first = used[0].get();
    queue.Recycle(used);
    EXPECT_TRUE(used.empty());

    std::vector<std::unique_ptr<DeviceReply>> spares;
    // Asks for more than the queue keeps, so the size shows the bound and not the request.
    queue.TakeSpares(spares, ReplyQueue::kMaxSpares + 10);
    EXPECT_EQ(spares.size(), ReplyQueue::kMaxSpares);
    EXPECT_TRUE(std::any_of(spares.begin(), spares.end(),
                            [&](const auto& block) { return block.get() == first; }));
    queue.TakeSpares(spares, 1);
    EXPECT_EQ(spares.size(), ReplyQueue::kMaxSpares);  // none left
}

}  // namespace
}  // namespace vorlisk
