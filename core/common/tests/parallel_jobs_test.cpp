// SPDX-License-Identifier: MIT
#include "core/common/parallel_jobs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace vorlisk {
namespace {

// Jobs that hold until `workers` of them run at the same time, so a runner that starts fewer
// threads than asked shows as a job that gave up waiting.
struct GatheringJobs {
    explicit GatheringJobs(size_t count, size_t workers) : ran(count), workers(workers) {}

    void Run(size_t index) {
        std::unique_lock lock(mutex);
        ++ran[index];
        ++running;
        peak = std::max(peak, running);
        changed.notify_all();
        if (!changed.wait_for(lock, std::chrono::seconds(20), [&] { return peak >= workers; }))
            gave_up = true;
        --running;
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<int> ran;
    size_t workers;
    size_t running = 0;
    size_t peak = 0;
    bool gave_up = false;
};

TEST(RunJobsInParallel, EveryJobOnceWithAsManyAtOnceAsAskedAndNoMore) {
    for (size_t workers : {1, 3, 8}) {
        GatheringJobs jobs(20, workers);
        RunJobsInParallel(20, workers, [&](size_t index) { jobs.Run(index); });
        EXPECT_EQ(jobs.ran, std::vector<int>(20, 1)) << workers;
        EXPECT_EQ(jobs.peak, workers);
        EXPECT_FALSE(jobs.gave_up) << workers;
    }
}

TEST(RunJobsInParallel, MoreWorkersThanJobsOrNoneAsked) {
    for (size_t workers : {0, 1, 5}) {
        std::atomic<int> ran{0};
        RunJobsInParallel(2, workers, [&](size_t) { ++ran; });
        EXPECT_EQ(ran, 2) << workers;
        RunJobsInParallel(0, workers, [&](size_t) { ++ran; });
        EXPECT_EQ(ran, 2) << workers;
    }
}

TEST(RunJobsInParallel, NothingStartsOnceStopped) {
    std::vector<size_t> started;
    std::mutex mutex;
    RunJobsInParallel(
        10, 1,
        [&](size_t index) {
            std::lock_guard lock(mutex);
            started.push_back(index);
        },
        [&] {
            std::lock_guard lock(mutex);
            return started.size() == 3;
        });
    EXPECT_EQ(started, (std::vector<size_t>{0, 1, 2}));

    // With several workers only the jobs taken before the stop still run.
    std::atomic<bool> stop{false};
    std::atomic<int> ran{0};
    RunJobsInParallel(
        50, 4,
        [&](size_t) {
            ++ran;
            stop = true;
        },
        [&] { return stop.load(); });
    EXPECT_GE(ran, 1);
    EXPECT_LE(ran, 4);
}

}  // namespace
}  // namespace vorlisk
