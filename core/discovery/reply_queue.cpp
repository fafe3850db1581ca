#include "core/discovery/reply_queue.h"

namespace vorlisk {

void ReplyQueue::Push(std::unique_ptr<DeviceReply> reply) {
    std::lock_guard lock(mutex_);
    replies_.push_back(std::move(reply));
}

void ReplyQueue::Push(std::vector<std::unique_ptr<DeviceReply>>& replies) {
    std::lock_guard lock(mutex_);
    for (auto& reply : replies) replies_.push_back(std::move(reply));
    replies.clear();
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

void ReplyQueue::Clear() {
    std::lock_guard lock(mutex_);
    replies_.clear();
}

}  // namespace vorlisk
