// Work shared between threads by index: each thread takes the next index
// until none is left, so uneven pieces balance themselves.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

#include "base/worker_pool.h"

namespace velorn {

// Runs body(index) for every index below count on `threads` threads, the
// caller's among them: kept ones when they are free.
template <typename Body>
void parallelFor(size_t count, int threads, const Body& body)
{
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t k; (k = next.fetch_add(1, std::memory_order_relaxed)) < count;) body(k);
    };
    const int extra = static_cast<int>(std::min<size_t>(static_cast<size_t>(std::max(threads, 1)), count)) - 1;
    if (extra <= 0) return work();
    if (runOnKeptThreads(extra, work)) return;
    std::vector<std::jthread> helpers;
    for (int t = 0; t < extra; ++t) helpers.emplace_back(work);
    work();
}

inline int hardwareThreads() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

}  // namespace velorn
