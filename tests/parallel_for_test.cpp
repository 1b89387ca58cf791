#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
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

// The caller throws only once a helper runs the body too, so there is
// always a helper to wait for: it goes on until no index is left, and the
// call must return only after that. Every index but the caller's one has
// then run, so none can run after the return.
TEST(ParallelFor, WhatTheCallersRunThrowsComesAfterTheHelpersAreDone)
{
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<bool> helperIn{false};
    std::atomic<int> done{0};
    bool thrown = false;
    try {
        parallelFor(1000, 2, [&](size_t) {
            if (std::this_thread::get_id() == caller) {
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                while (!helperIn.load() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
                throw std::runtime_error("stop");
            }
            helperIn = true;
            std::this_thread::yield();
            done.fetch_add(1);
        });
    } catch (const std::runtime_error&) {
        thrown = true;
    }
    EXPECT_TRUE(thrown);
    ASSERT_TRUE(helperIn.load()) << "no helper ran the body";
    EXPECT_EQ(done.load(), 999) << "the call returned while a helper still had indices to run";
    EXPECT_EQ(runs(100, 2), std::vector<int>(100, 1)) << "the kept threads serve the next call";
}

}  // namespace
}  // namespace velorn
