// SPDX-License-Identifier: MIT
#pragma once
// First-in first-out hand-over of accepted device replies from the receiver to their consumer.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "core/discovery/discovery_record.h"

namespace vorlisk {

struct DeviceReply {
    ReplyRecord bytes{};
    uint32_t interface_address = 0;  // local address of the socket the reply came through
};

// Holds at most kMaxQueuedReplies: a flood faster than the consumer drops the newest replies
// (counted) instead of growing without bound. Blocks a consumer is done with may come back as
// spares for the receiver to fill again, so a search does not allocate one per reply.
class ReplyQueue {
  public:
    static constexpr size_t kMaxQueuedReplies = 32768;
    static constexpr size_t kMaxSpares = 1024;

    // False when the queue was full and the reply was dropped.
    bool Push(std::unique_ptr<DeviceReply> reply);
    // Appends them in order under one lock, as many as fit; returns how many of the first were
    // kept. Empties `replies` either way.
    size_t Push(std::vector<std::unique_ptr<DeviceReply>>& replies);
    // nullptr when empty; the caller owns what it takes.
    std::unique_ptr<DeviceReply> Pop();
    // Appends up to `most` replies from the front to `taken`, in order, under one lock.
    void PopBatch(std::vector<std::unique_ptr<DeviceReply>>& taken, size_t most);
    // Keeps the blocks (up to kMaxSpares spares in all) and empties `used`.
    void Recycle(std::vector<std::unique_ptr<DeviceReply>>& used);
    // Appends up to `most` spare blocks to `into` (fewer when fewer are spare).
    void TakeSpares(std::vector<std::unique_ptr<DeviceReply>>& into, size_t most);
    size_t Size() const;
    // Replies dropped because the queue was full, since construction or the last Clear.
    size_t Dropped() const;
    void Clear();

  private:
    mutable std::mutex mutex_;
    std::deque<std::unique_ptr<DeviceReply>> replies_;
    std::vector<std::unique_ptr<DeviceReply>> spares_;
    size_t dropped_ = 0;
};

}  // namespace vorlisk
