// SPDX-License-Identifier: MIT
#pragma once
// A search whose requests go out again a while later, so a device whose request or answer was
// lost on the way is still found; the device table merges the extra answers.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "core/discovery/search.h"

namespace vorlisk {

class SearchRounds {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kDefaultRounds = 2;
    // From the end of one round to the start of the next.
    static constexpr std::chrono::milliseconds kRepeatAfter{500};

    // `rounds` of at least 1; tests point `targets` at loopback.
    explicit SearchRounds(InterfaceSocketSet& sockets, DiscoveryTargets targets = {},
                          int rounds = kDefaultRounds);
    ~SearchRounds();
    SearchRounds(const SearchRounds&) = delete;
    SearchRounds& operator=(const SearchRounds&) = delete;

    // From one thread at a time. Ends what an earlier Start left pending, sends the first round on
    // this thread and returns; the later rounds go out from a thread of this object, each only
    // while it starts within `wait` of the first round's end (nullopt: no limit) and no Stop came.
    void Start(std::optional<std::chrono::milliseconds> wait = std::nullopt);
    // No further round, and the current one ends at its next pause; returns once nothing is
    // sent any more. Any thread.
    void Stop();
    // Returns once every round is out (or was stopped).
    void Finish();

    // When the first round ended; nullopt until then.
    std::optional<Clock::time_point> FirstRoundEnd() const;
    // When the last requests went out (of a socket, while a round goes on); nullopt until the
    // first socket's were sent.
    std::optional<Clock::time_point> LastRequestSent() const;
    // When the latest round after the first began; nullopt while none did.
    std::optional<Clock::time_point> LastRepeatStart() const;
    int RoundsSent() const;

  private:
    void SendRepeats(Clock::time_point last_start);
    // The pause between two sockets, cut short by Stop; false when stopped.
    bool Pause(std::chrono::milliseconds pause);

    InterfaceSocketSet& sockets_;
    const DiscoveryTargets targets_;
    const int rounds_;
    mutable std::mutex mutex_;
    std::condition_variable stop_changed_;
    bool stopped_ = false;
    int rounds_sent_ = 0;
    std::optional<Clock::time_point> first_round_end_;
    std::optional<Clock::time_point> last_sent_;
    std::optional<Clock::time_point> repeat_start_;
    std::mutex join_mutex_;  // taken before mutex_, never inside it
    std::thread repeater_;
};

}  // namespace vorlisk
