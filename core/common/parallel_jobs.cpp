// SPDX-License-Identifier: MIT
#include "core/common/parallel_jobs.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace vorlisk {
namespace {

class JobQueue {
  public:
    JobQueue(size_t count, const std::function<bool()>& stop) : count_(count), stop_(stop) {}

    // The next index, or nullopt when all are taken or the queue was stopped. The stop check
    // and the take are one step, so nothing starts after a stop was seen.
    std::optional<size_t> Take() {
        std::lock_guard lock(mutex_);
        if (next_ >= count_ || (stop_ && stop_()))
            return std::nullopt;
        return next_++;
    }

  private:
    std::mutex mutex_;
    size_t next_ = 0;
    const size_t count_;
    const std::function<bool()>& stop_;
};

}  // namespace

void RunJobsInParallel(size_t count, size_t workers, const std::function<void(size_t)>& job,
                       const std::function<bool()>& stop) {
    JobQueue queue(count, stop);
    auto work = [&] {
        while (const auto index = queue.Take()) job(*index);
    };
    workers = std::clamp<size_t>(workers, 1, std::max<size_t>(count, 1));
    if (workers == 1) {
        work();
        return;
    }
    std::vector<std::jthread> threads;
    threads.reserve(workers);
    for (size_t i = 0; i < workers; ++i) threads.emplace_back(work);
}

}  // namespace vorlisk
