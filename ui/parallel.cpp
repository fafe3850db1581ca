// SPDX-License-Identifier: MIT
#include "ui/parallel.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace vorlisk::ui {
namespace {

// Below this many items a thread costs more than it saves.
constexpr size_t kItemsPerThread = 8192;
constexpr size_t kMaxParts = 8;

}  // namespace

size_t ParallelParts(size_t items) {
    const size_t cores = std::max<size_t>(1, std::thread::hardware_concurrency());
    const size_t wanted =
        std::min({cores, kMaxParts, std::max<size_t>(1, items / kItemsPerThread)});
    size_t parts = 1;
    while (parts * 2 <= wanted) parts *= 2;
    return parts;
}

void RunInParallel(size_t parts, const std::function<void(size_t part)>& work) {
    std::vector<std::jthread> threads;
    threads.reserve(parts > 0 ? parts - 1 : 0);
    for (size_t part = 1; part < parts; ++part) threads.emplace_back(work, part);
    if (parts > 0)
        work(0);
}  // the threads join here

}  // namespace vorlisk::ui
