// SPDX-License-Identifier: MIT
#pragma once
// devsim's output: one line per request received and per change made, flushed at once so that
// tests can follow it while devsim runs.
#include <string>

namespace vorlisk::devsim {

void LogLine(const std::string& line);

}  // namespace vorlisk::devsim
