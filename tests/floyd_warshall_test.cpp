#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <random>
#include <vector>

#include "base/thread_time.h"
#include "search/all_pairs.h"
#include "search/all_pairs_plan.h"
#include "search/distance_bounds.h"
#include "search/floyd_warshall.h"

namespace velorn {
namespace {

// A random symmetric matrix in the all-pairs encoding: 0 on the diagonal,
// kNoPath for no edge, weights 1 .. maxWeight; sometimes a chain, so that
// long distances and several connected parts both occur.
std::vector<int32_t> randomMatrix(int n, int maxWeight, std::mt19937& rng, bool symmetric)
{
    std::vector<int32_t> d(static_cast<size_t>(n) * n, kNoPath);
    const bool chain = rng() % 4 == 0;
    const unsigned density = rng() % 100;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j <= i; ++j) {
            int32_t v = kNoPath;
            if (i == j)
                v = 0;
            else if (chain ? i == j + 1 : rng() % 100 < density)
                v = static_cast<int32_t>(rng() % static_cast<unsigned>(maxWeight)) + 1;
            d[static_cast<size_t>(i) * n + j] = v;
            d[static_cast<size_t>(j) * n + i] =
                symmetric || i == j ? v : static_cast<int32_t>(rng() % static_cast<unsigned>(maxWeight)) + 1;
        }
    return d;
}

BigArray<int32_t> copyOf(const std::vector<int32_t>& d)
{
    BigArray<int32_t> copy(d.size());
    std::copy(d.begin(), d.end(), copy.data());
    return copy;
}

// d closed in place by m's rows.
void copyRows(const ClosedMatrix& m, std::vector<int32_t>& d)
{
    for (int32_t i = 0; i < m.size(); ++i) m.row(i, &d[static_cast<size_t>(i) * static_cast<size_t>(m.size())]);
}

void floydWarshallWith(std::vector<int32_t>& d, int n, Lanes lanes, bool symmetric, Isa isa, int threads)
{
    copyRows(floydWarshallClosure(copyOf(d), n, lanes, symmetric, isa, threads), d);
}

void expectSameAsTextbook(const std::vector<int32_t>& input, std::vector<int32_t> got, int n, const char* what)
{
    std::vector<int64_t> ref(input.begin(), input.end());
    floydWarshallPlain(ref.data(), n);
    for (size_t k = 0; k < ref.size(); ++k) {
        const int64_t want = std::min<int64_t>(ref[k], kNoPath);
        ASSERT_EQ(got[k], want) << what << " n=" << n << " at " << k / n << "," << k % n;
    }
}

struct Variant {
    const char* name;
    Lanes lanes;
    int maxWeight;  // small enough for the lane type on the sizes below
    bool symmetric;
};

// Every lane type, on symmetric and other matrices, on every kernel path
// this processor runs, for sizes around the block and tile edges.
TEST(FloydWarshall, EveryPathMatchesTheTextbookLoop)
{
    const Variant variants[] = {{"u8", Lanes::U8, 1, true},        {"u8-asymmetric", Lanes::U8, 1, false},
                                {"u16", Lanes::U16, 60, true},     {"u16-asymmetric", Lanes::U16, 60, false},
                                {"i32", Lanes::I32, 99999, true},  {"i32-asymmetric", Lanes::I32, 99999, false}};
    const int sizes[] = {1, 2, 3, 15, 16, 17, 63, 64, 65, 130, 257, 300};
    std::mt19937 rng(31);
    for (Isa isa : {Isa::Plain, Isa::Avx2, Isa::Avx512}) {
        if (!isaSupported(isa)) continue;
        for (const Variant& v : variants)
            for (int n : sizes) {
                // Narrow lanes need every finite distance below their cap
                // (127 for u8: weight 1 on at most 126 vertices; 32767 for
                // u16: weight 60 on at most 300).
                if (v.lanes == Lanes::U8 && n > 126) continue;
                const std::vector<int32_t> d = randomMatrix(n, v.maxWeight, rng, v.symmetric);
                // A symmetric matrix both ways: half the blocks, and all.
                for (const bool halves : {false, true}) {
                    if (halves && !v.symmetric) continue;
                    std::vector<int32_t> got = d;
                    floydWarshallWith(got, n, v.lanes, halves, isa, 2);
                    expectSameAsTextbook(d, got, n, halves ? "half the blocks" : v.name);
                    // Set up from the edge lists instead of the matrix, and
                    // predicted first: the first pivot block then runs
                    // apart from the rest.
                    FloydWarshallRun fromLists(adjacencyOf(d.data(), n), v.lanes, halves, isa, 2);
                    const double predicted = fromLists.predictSeconds();
                    // Past one block a side the rest is real work; within
                    // one, the first pivot block was all of it.
                    if (floydShape(n, v.lanes).blocks > 1)
                        EXPECT_TRUE(predicted > 0 && std::isfinite(predicted)) << v.name << " n=" << n << ": " << predicted;
                    else
                        EXPECT_EQ(predicted, 0) << v.name << " n=" << n;
                    EXPECT_EQ(fromLists.predictSeconds(), predicted) << "timed once, not again";
                    copyRows(fromLists.run(), got);
                    expectSameAsTextbook(d, got, n, halves ? "from lists, half the blocks" : "from lists");
                }
            }
    }
}

// On one thread all the first pivot block's work runs on the caller, so
// its CPU time while predicting bounds the part the prediction timed: the
// rest of the closure is that part once for each of the blocks - 1 pivot
// blocks left, transposes aside (a matrix taken as not symmetric has
// none). The lower bound leaves the untimed bookkeeping half the time.
// run() then goes on from the second pivot block: the first counts as done.
TEST(FloydWarshall, PredictionIsTheFirstPivotBlockTimesTheBlocksLeft)
{
    std::mt19937 rng(44);
    const int n = 640;
    const std::vector<int32_t> d = randomMatrix(n, 99999, rng, false);
    const FloydShape shape = floydShape(n, Lanes::I32);
    ASSERT_GE(shape.blocks, 4);
    FloydWarshallRun floyd(copyOf(d), n, Lanes::I32, false, bestIsa(), 1);
    const double t0 = threadSeconds();
    const double predicted = floyd.predictSeconds();
    const double firstBlock = threadSeconds() - t0;
    const double left = shape.blocks - 1;
    EXPECT_LE(predicted, left * firstBlock) << "first pivot block " << firstBlock << " s";
    EXPECT_GE(predicted, left * firstBlock / 2) << "first pivot block " << firstBlock << " s";

    SearchControl control;
    control.cancel = true;
    EXPECT_THROW(floyd.run(&control), Cancelled);
    EXPECT_EQ(control.done.load(), shape.block);
    EXPECT_EQ(control.total.load(), static_cast<int64_t>(shape.side()));
}

// 8-bit blocks are 256 wide, so only tables past 256 vertices reach the
// panel and product steps; dense graphs of light edges keep every
// distance below the 8-bit cap there.
TEST(FloydWarshall, EightBitLanesAcrossBlocks)
{
    std::mt19937 rng(77);
    for (Isa isa : {Isa::Plain, Isa::Avx2, Isa::Avx512}) {
        if (!isaSupported(isa)) continue;
        for (int n : {257, 300})
            for (bool symmetric : {true, false}) {
                std::vector<int32_t> d(static_cast<size_t>(n) * n);
                for (int i = 0; i < n; ++i)
                    for (int j = 0; j <= i; ++j) {
                        const int32_t v = i == j ? 0 : rng() % 4 == 0 ? static_cast<int32_t>(rng() % 3) + 1 : kNoPath;
                        d[static_cast<size_t>(i) * n + j] = v;
                        d[static_cast<size_t>(j) * n + i] =
                            symmetric || i == j || v == kNoPath ? v : static_cast<int32_t>(rng() % 3) + 1;
                    }
                for (const bool halves : {false, true}) {
                    if (halves && !symmetric) continue;
                    std::vector<int32_t> got = d;
                    floydWarshallWith(got, n, Lanes::U8, halves, isa, 2);
                    expectSameAsTextbook(d, got, n, halves ? "u8 blocks, half" : symmetric ? "u8 blocks" : "u8 blocks asymmetric");
                    FloydWarshallRun predicted(adjacencyOf(d.data(), n), Lanes::U8, halves, isa, 2);
                    predicted.predictSeconds();
                    copyRows(predicted.run(), got);
                    expectSameAsTextbook(d, got, n, "u8 blocks, predicted first");
                }
            }
    }
}

TEST(FloydWarshall, AutomaticChoiceIsExact)
{
    std::mt19937 rng(8);
    for (int round = 0; round < 60; ++round) {
        const int n = static_cast<int>(rng() % 300) + 1;
        const int maxWeight = round % 3 == 0 ? 10 : round % 3 == 1 ? 2000 : 99999;
        const std::vector<int32_t> d = randomMatrix(n, maxWeight, rng, round % 5 != 0);
        std::vector<int32_t> got = d;
        copyRows(closeDistances(copyOf(d), n), got);
        expectSameAsTextbook(d, got, n, "auto");
    }
}

TEST(FloydWarshall, BoundCoversEveryFiniteDistance)
{
    std::mt19937 rng(5);
    for (int round = 0; round < 40; ++round) {
        const int n = static_cast<int>(rng() % 60) + 1;
        const std::vector<int32_t> d = randomMatrix(n, 50, rng, true);
        std::vector<int64_t> ref(d.begin(), d.end());
        floydWarshallPlain(ref.data(), n);
        const int64_t bound = distanceBound(d.data(), n);
        for (int64_t v : ref) {
            if (v < kNoPath) {
                EXPECT_LE(v, bound);
            }
        }
    }
}

TEST(FloydWarshall, LandmarkBoundCoversEveryFiniteDistance)
{
    std::mt19937 rng(15);
    int connected = 0;
    for (int round = 0; round < 60; ++round) {
        const int n = static_cast<int>(rng() % 70) + 1;
        const std::vector<int32_t> d = randomMatrix(n, round % 2 ? 50 : 9999, rng, true);
        std::vector<int64_t> ref(d.begin(), d.end());
        floydWarshallPlain(ref.data(), n);
        // Connected over the edges (values below kNoPath).
        std::vector<char> seen(static_cast<size_t>(n), 0);
        std::vector<int> stack{0};
        seen[0] = 1;
        while (!stack.empty()) {
            const int u = stack.back();
            stack.pop_back();
            for (int v = 0; v < n; ++v)
                if (!seen[static_cast<size_t>(v)] && d[static_cast<size_t>(u) * n + v] < kNoPath) {
                    seen[static_cast<size_t>(v)] = 1;
                    stack.push_back(v);
                }
        }
        const bool isConnected = std::all_of(seen.begin(), seen.end(), [](char c) { return c != 0; });
        for (const int landmarks : {1, 3, 12}) {
            const int64_t bound = landmarkBound(d.data(), n, landmarks, 2);
            if (!isConnected) {
                EXPECT_EQ(bound, INT64_MAX);
                continue;
            }
            ++connected;
            EXPECT_LE(bound, distanceBound(d.data(), n));
            // The textbook values are at most the distances over edges.
            EXPECT_GE(bound, *std::max_element(ref.begin(), ref.end()));
        }
    }
    EXPECT_GT(connected, 20);
}

TEST(FloydWarshall, CancelStopsBetweenRounds)
{
    std::mt19937 rng(1);
    std::vector<int32_t> d = randomMatrix(300, 10, rng, true);
    SearchControl control;
    control.cancel = true;
    const AllPairsOptions floyd{Algorithm::FloydWarshall};
    EXPECT_THROW(closeDistances(copyOf(d), 300, floyd, &control), Cancelled);
}

}  // namespace
}  // namespace velorn
