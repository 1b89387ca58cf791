#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "base/parallel_for.h"

namespace velorn {
namespace {

// How many times each index ran.
std::vector<int> runs(size_t count, int threads, int calls = 1)
{
    std::vector<std::atomic<int>> seen(count);
    for (int c = 0; c < calls; ++c) parallelFor(count, threads, [&](size_t k) { seen[k].fetch_add(1); });
    std::vector<int> out;
    for (const auto& s : seen) out.push_back(s.load());
    return out;
}

TEST(ParallelFor, EveryIndexOnceWhateverTheThreads)
{
    for (const size_t count : {0, 1, 2, 5, 1000})
        for (const int threads : {0, 1, 2, 3, 8})
            EXPECT_EQ(runs(count, threads, 50), std::vector<int>(count, 50)) << count << " on " << threads;
}

TEST(ParallelFor, NestedAndFromSeveralThreadsAtOnce)
{
    // The kept threads serve one call at a time; the others start their own.
    std::vector<std::atomic<int>> seen(64 * 64);
    auto nested = [&] {
        for (int round = 0; round < 20; ++round)
            parallelFor(64, 2, [&](size_t i) { parallelFor(64, 2, [&](size_t j) { seen[i * 64 + j].fetch_add(1); }); });
    };
    {
        std::vector<std::jthread> callers;
        for (int t = 0; t < 3; ++t) callers.emplace_back(nested);
    }
    for (const auto& s : seen) ASSERT_EQ(s.load(), 60);
}

TEST(ParallelFor, WhatTheCallersRunThrowsComesAfterTheHelpersAreDone)
{
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<int> done{0};
    bool thrown = false;
    try {
        parallelFor(1000, 2, [&](size_t) {
            if (std::this_thread::get_id() == caller) throw std::runtime_error("stop");
            std::this_thread::yield();
            done.fetch_add(1);
        });
    } catch (const std::runtime_error&) {
        thrown = true;
    }
    EXPECT_TRUE(thrown);
    const int atReturn = done.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(done.load(), atReturn) << "a helper still ran after the call returned";
    EXPECT_EQ(runs(100, 2), std::vector<int>(100, 1)) << "the kept threads serve the next call";
}

}  // namespace
}  // namespace velorn
