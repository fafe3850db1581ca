// SPDX-License-Identifier: MIT
#pragma once
// When a search stops collecting: at the wait's deadline, or, with an idle limit, that long
// after the later of the last request sent (a repeated one too) and the last new device,
// whichever comes first.
#include <algorithm>
#include <chrono>
#include <optional>

namespace vorlisk {

class SearchEnd {
  public:
    using Clock = std::chrono::steady_clock;

    // `sent`: when the first round of requests went out; the wait counts from there.
    SearchEnd(std::chrono::milliseconds wait, std::optional<std::chrono::milliseconds> idle,
              Clock::time_point sent)
        : deadline_(sent + wait), idle_(idle), quiet_since_(sent) {}

    // Requests sent again: the idle time counts from them too.
    void RequestsSentAt(Clock::time_point when) { quiet_since_ = std::max(quiet_since_, when); }
    void NewDevicesAt(Clock::time_point when) {
        quiet_since_ = std::max(quiet_since_, when);
        any_ = true;
    }
    // Without any device the search takes the whole wait.
    Clock::time_point At() const {
        if (!idle_ || !any_)
            return deadline_;
        return std::min(deadline_, quiet_since_ + *idle_);
    }

  private:
    Clock::time_point deadline_;
    std::optional<std::chrono::milliseconds> idle_;
    Clock::time_point quiet_since_;
    bool any_ = false;
};

}  // namespace vorlisk
