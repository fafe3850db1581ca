// SPDX-License-Identifier: MIT
#include "core/discovery/reply_queue.h"

#include <algorithm>

namespace vorlisk {

bool ReplyQueue::Push(std::unique_ptr<DeviceReply> reply) {
    std::vector<std::unique_ptr<DeviceReply>> one;
    one.push_back(std::move(reply));
    return Push(one) == 1;
}

size_t ReplyQueue::Push(std::vector<std::unique_ptr<DeviceReply>>& replies) {
    std::lock_guard lock(mutex_);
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
    replies_.clear();
    dropped_ = 0;
}

}  // namespace vorlisk
