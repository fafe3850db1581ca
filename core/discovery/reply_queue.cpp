// SPDX-License-Identifier: MIT
#include "core/discovery/reply_queue.h"

#include <algorithm>

namespace vorlisk {

// Passes replies from receiver to consumer through a bounded first-in, first-out queue, and keeps
// used blocks as spares for refilling. Blocks go from Push to Pop or PopBatch, then through
// Recycle to TakeSpares, with ownership moving at each step. One mutex guards the queue, the
// spares and the drop count.
bool ReplyQueue::Push(std::unique_ptr<DeviceReply> reply) {
    std::vector<std::unique_ptr<DeviceReply>> one;
    one.push_back(std::move(reply));
    return Push(one) == 1;
}

size_t ReplyQueue::Push(std::vector<std::unique_ptr<DeviceReply>>& replies) {
    std::lock_guard lock(mutex_);
    // When full, the newest replies are dropped. With room for 3 and 5 arriving, the first 3 are
    // kept and 2 counted as dropped. The subtraction relies on the queue never exceeding its
    // limit.
    const size_t kept = std::min(replies.size(), kMaxQueuedReplies - replies_.size());
    for (size_t i = 0; i < kept; ++i) replies_.push_back(std::move(replies[i]));
    dropped_ += replies.size() - kept;
    replies.clear();
    return kept;
}

std::unique_ptr<DeviceReply> ReplyQueue::Pop() {
    std::lock_guard lock(mutex_);
    if (replies_.empty())
        return nullptr;
    auto front = std::move(replies_.front());
    replies_.pop_front();
    return front;
}

// Appends to what the caller already holds, and adds nothing when the queue is empty.
void ReplyQueue::PopBatch(std::vector<std::unique_ptr<DeviceReply>>& taken, size_t most) {
    std::lock_guard lock(mutex_);
    const size_t count = std::min(most, replies_.size());
    for (size_t i = 0; i < count; ++i) {
        taken.push_back(std::move(replies_.front()));
        replies_.pop_front();
    }
}

void ReplyQueue::Recycle(std::vector<std::unique_ptr<DeviceReply>>& used) {
    {
        std::lock_guard lock(mutex_);
        for (auto& block : used) {
            if (spares_.size() >= kMaxSpares)
                break;
            if (block)
                spares_.push_back(std::move(block));
        }
    }
    used.clear();  // what did not fit is freed outside the lock
}

void ReplyQueue::TakeSpares(std::vector<std::unique_ptr<DeviceReply>>& into, size_t most) {
    std::lock_guard lock(mutex_);
    // May deliver fewer than asked, or none.
    for (; most > 0 && !spares_.empty(); --most) {
        into.push_back(std::move(spares_.back()));
        spares_.pop_back();
    }
}

size_t ReplyQueue::Size() const {
    std::lock_guard lock(mutex_);
    return replies_.size();
}

size_t ReplyQueue::Dropped() const {
    std::lock_guard lock(mutex_);
    return dropped_;
}

void ReplyQueue::Clear() {
    std::lock_guard lock(mutex_);
    // The spares are kept, so their blocks can still be reused.
    replies_.clear();
    dropped_ = 0;
}

}  // namespace vorlisk
