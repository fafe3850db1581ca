// SPDX-License-Identifier: MIT
#pragma once
// Runs numbered jobs on a few worker threads, for batch work on many devices at once.
#include <cstddef>
#include <functional>

namespace vorlisk {

// Runs job(0) .. job(count - 1) on up to `workers` threads (one: on the calling thread), each
// worker taking the lowest index not yet taken. Once `stop` answers true no further job
// starts. Returns when every started job has ended. `job` is called from several threads at once
// when `workers` > 1; `stop` only ever by one at a time.
void RunJobsInParallel(size_t count, size_t workers, const std::function<void(size_t)>& job,
                       const std::function<bool()>& stop = {});

}  // namespace vorlisk
