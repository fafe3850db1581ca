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

class ReplyQueue {
  public:
    void Push(std::unique_ptr<DeviceReply> reply);
    // Appends all of them in order under one lock.
    void Push(std::vector<std::unique_ptr<DeviceReply>>& replies);
    // nullptr when empty; the caller owns what it takes.
    std::unique_ptr<DeviceReply> Pop();
    size_t Size() const;
    void Clear();

  private:
    mutable std::mutex mutex_;
    std::deque<std::unique_ptr<DeviceReply>> replies_;
};

}  // namespace vorlisk
