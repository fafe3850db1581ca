// SPDX-License-Identifier: MIT
#pragma once
// devsim's output: one line per request received and per change made, flushed at once so that
// tests can follow it while devsim runs.
#include <functional>
#include <string>

namespace vorlisk::devsim {

void LogLine(const std::string& line);
// Also hands each line to `listener` as it is logged (empty: to none), for a program that runs
// devsim's services in its own process.
void ListenToLog(std::function<void(const std::string& line)> listener);

}  // namespace vorlisk::devsim
