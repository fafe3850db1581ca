// SPDX-License-Identifier: MIT
#pragma once
// When a list that refreshes itself searches again: kInterval after the last search began,
// never while a command runs or while the last search still sends its requests. A refresh
// that came due meanwhile starts at the first tick after. A list that waits for devices at new
// addresses searches on the same schedule while the refresh is off.
#include <chrono>

namespace vorlisk::ui {

class RefreshSchedule {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kInterval{3000};
    // How often a window's timer asks Due: a refresh starts at most this late.
    static constexpr std::chrono::milliseconds kTick{250};

    void SetOn(bool on) { on_ = on; }
    bool On() const { return on_; }
    // Any search, the operator's too: the interval counts from its start.
    void SearchStarted(Clock::time_point now);
    // Its requests are out.
    void SearchEnded() { searching_ = false; }
    // True from SearchStarted until its requests are out.
    bool Searching() const { return searching_; }
    // `waiting`: the list waits for devices at new addresses.
    bool Due(Clock::time_point now, bool command_running, bool waiting = false) const;

  private:
    bool on_ = false;
    bool searching_ = false;
    bool started_ = false;  // no search yet: the first refresh is due at once
    Clock::time_point last_start_{};
};

}  // namespace vorlisk::ui
