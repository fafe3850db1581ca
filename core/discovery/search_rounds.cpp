// SPDX-License-Identifier: MIT
#include "core/discovery/search_rounds.h"

#include <algorithm>

namespace vorlisk {

// Sends a first round of requests on the caller's thread and the repeats from a second one. Both
// run their rounds through Pause, which notes the send time and returns false once stopped, so a
// round ends between two sockets. The stop flag, count and times are shared under mutex_;
// join_mutex_ guards the thread object alone.
SearchRounds::SearchRounds(InterfaceSocketSet& sockets, DiscoveryTargets targets, int rounds)
    : sockets_(sockets), targets_(targets), rounds_(std::max(rounds, 1)) {}

SearchRounds::~SearchRounds() {
    Stop();
}

void SearchRounds::Start(std::optional<std::chrono::milliseconds> wait) {
    // Joins an earlier repeater: assigning to a std::thread that is still joinable would end the
    // program.
    Stop();
    {
        std::lock_guard lock(mutex_);
        stopped_ = false;
        rounds_sent_ = 0;
        first_round_end_.reset();
        last_sent_.reset();
        repeat_start_.reset();
    }
    SearchDevices(sockets_, targets_, [this](auto pause) { return Pause(pause); });
    const Clock::time_point end = Clock::now();
    // Stays at the maximum, meaning no limit, without a wait or when adding it would overflow.
    Clock::time_point last_start = Clock::time_point::max();
    {
        std::lock_guard lock(mutex_);
        rounds_sent_ = 1;
        first_round_end_ = last_sent_ = end;
        if (stopped_ || rounds_ == 1)
            return;
        // Past this, a round would start after the caller has stopped listening.
        if (wait && *wait < Clock::time_point::max() - end)
            last_start = end + *wait;
    }
    std::lock_guard join(join_mutex_);
    repeater_ = std::thread([this, last_start] { SendRepeats(last_start); });
}

void SearchRounds::SendRepeats(Clock::time_point last_start) {
    std::unique_lock lock(mutex_);
    while (rounds_sent_ < rounds_) {
        // A first round ended at 1000 ms makes the repeat due at 1500; a wait of 400 or 500 rules
        // it out.
        const Clock::time_point due = *last_sent_ + kRepeatAfter;
        if (due >= last_start || stop_changed_.wait_until(lock, due, [this] { return stopped_; }))
            return;
        repeat_start_ = Clock::now();
        // Pause takes this mutex on the same thread, so sending with it held would deadlock.
        lock.unlock();
        SendSearchRequests(sockets_, targets_, [this](auto pause) { return Pause(pause); });
        lock.lock();
        ++rounds_sent_;
        last_sent_ = Clock::now();
    }
}

bool SearchRounds::Pause(std::chrono::milliseconds pause) {
    std::unique_lock lock(mutex_);
    // No pause follows a round's last socket, so the callers set this again afterwards.
    last_sent_ = Clock::now();  // one socket's requests are out
    return !stop_changed_.wait_for(lock, pause, [this] { return stopped_; });
}

void SearchRounds::Stop() {
    {
        // Under the lock, the flag cannot change between a waiter's check and its sleep, which
        // would lose the wake-up.
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    stop_changed_.notify_all();
    Finish();
}

void SearchRounds::Finish() {
    std::lock_guard join(join_mutex_);
    // False when no repeater was started or it is already joined, so repeated calls do nothing.
    if (repeater_.joinable())
        repeater_.join();
}

std::optional<SearchRounds::Clock::time_point> SearchRounds::FirstRoundEnd() const {
    std::lock_guard lock(mutex_);
    return first_round_end_;
}

std::optional<SearchRounds::Clock::time_point> SearchRounds::LastRequestSent() const {
    std::lock_guard lock(mutex_);
    return last_sent_;
}

std::optional<SearchRounds::Clock::time_point> SearchRounds::LastRepeatStart() const {
    std::lock_guard lock(mutex_);
    return repeat_start_;
}

int SearchRounds::RoundsSent() const {
    std::lock_guard lock(mutex_);
    return rounds_sent_;
}

}  // namespace vorlisk
