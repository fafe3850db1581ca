// SPDX-License-Identifier: MIT
#pragma once
// Work on a long list (a full list's sort keys, its sort) split over the machine's cores, so
// a sort of tens of thousands of rows keeps within a frame or three.
#include <cstddef>
#include <functional>

namespace vorlisk::ui {

// How many parts `items` are worth splitting into: 1 for short lists, else a power of two
// no larger than the cores.
size_t ParallelParts(size_t items);

// Runs work(0) … work(parts-1), each but the first on a thread of its own, and returns when
// all have finished.
void RunInParallel(size_t parts, const std::function<void(size_t part)>& work);

// The bounds of part `part` of `parts` over `items`: [first, last).
inline size_t PartBegin(size_t items, size_t parts, size_t part) {
    return items * part / parts;
}

}  // namespace vorlisk::ui
