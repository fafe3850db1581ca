// SPDX-License-Identifier: MIT
#pragma once
// What devsim, run in the test's own process, has logged as received of a package on a slow
// link, from its "receiving=" lines as they are logged.
#include <atomic>
#include <cstdint>
#include <string>

#include "tools/devsim/event_log.h"

namespace vorlisk::devsim::testing {

class LoggedReceived {
  public:
    LoggedReceived() {
        ListenToLog([this](const std::string& line) {
            const size_t at = line.find(kField);
            if (at != std::string::npos)
                received_.store(std::stoull(line.substr(at + sizeof kField - 1)));
        });
    }
    ~LoggedReceived() { ListenToLog({}); }
    LoggedReceived(const LoggedReceived&) = delete;
    LoggedReceived& operator=(const LoggedReceived&) = delete;

    uint64_t Bytes() const { return received_.load(); }

  private:
    static constexpr char kField[] = " receiving=";
    std::atomic<uint64_t> received_{0};
};

}  // namespace vorlisk::devsim::testing
