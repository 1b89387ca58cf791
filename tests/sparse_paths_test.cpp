#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "search/all_pairs.h"
#include "search/all_pairs_plan.h"
#include "search/distance_bounds.h"
#include "search/floyd_warshall.h"
#include "search/lanes.h"
#include "search/row_kernels.h"
#include "search/sparse_paths.h"

namespace velorn {
namespace {

enum class Kind { Random, Wide, Grid, Ties, Heavy, Zero };

struct Graph {
    int n;
    std::vector<int32_t> d;
    std::string name;
};

// A matrix in the all-pairs encoding (0 on the diagonal, kNoPath for no
// edge) of one kind: the random fill's light weights, weights up to 9999,
// a road-like grid with chords, ties everywhere (weights 1 and 2), heavy
// weights whose paths pass kNoPath, or zero weights mixed in. Vertices are
// split into parts with no edges between them now and then, and some
// matrices are not symmetric.
Graph makeGraph(Kind kind, int n, double density, bool symmetric, std::mt19937& rng)
{
    Graph g{n, std::vector<int32_t>(static_cast<size_t>(n) * n, kNoPath), {}};
    auto weight = [&]() -> int32_t {
        switch (kind) {
        case Kind::Random: return static_cast<int32_t>(rng() % 10) + 1;
        case Kind::Wide:
        case Kind::Grid: return static_cast<int32_t>(rng() % 9999) + 1;
        case Kind::Ties: return static_cast<int32_t>(rng() % 2) + 1;
        case Kind::Heavy: return static_cast<int32_t>(rng() % 60000) + 40000;
        case Kind::Zero: return rng() % 3 == 0 ? 0 : static_cast<int32_t>(rng() % 50) + 1;
        }
        return 1;
    };
    const int parts = rng() % 3 == 0 ? static_cast<int>(rng() % 4) + 2 : 1;
    auto part = [&](int v) { return v * parts / std::max(n, 1); };
    auto set = [&](int i, int j) {
        if (i == j || part(i) != part(j)) return;
        g.d[static_cast<size_t>(i) * n + j] = weight();
        g.d[static_cast<size_t>(j) * n + i] =
            symmetric ? g.d[static_cast<size_t>(i) * n + j] : rng() % 3 == 0 ? kNoPath : weight();
    };
    if (kind == Kind::Grid) {
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
        std::uniform_real_distribution<double> unit(0, 1);
        for (int i = 0; i < n; ++i) {
            if ((i + 1) % side != 0 && i + 1 < n && unit(rng) < 0.9) set(i, i + 1);
            if (i + side < n && unit(rng) < 0.9) set(i, i + side);
        }
        for (int c = 0; c < n / 20; ++c) set(static_cast<int>(rng() % n), static_cast<int>(rng() % n));
    } else {
        std::bernoulli_distribution edge(density);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < i; ++j)
                if (edge(rng)) set(i, j);
    }
    for (int i = 0; i < n; ++i) g.d[static_cast<size_t>(i) * n + i] = 0;
    const char* names[] = {"random", "wide", "grid", "ties", "heavy", "zero"};
    g.name = std::string(names[static_cast<int>(kind)]) + " n=" + std::to_string(n) +
             " density=" + std::to_string(density) + " parts=" + std::to_string(parts) +
             (symmetric ? "" : " asymmetric");
    return g;
}

std::vector<int32_t> textbook(const Graph& g)
{
    std::vector<int64_t> wide(g.d.begin(), g.d.end());
    floydWarshallPlain(wide.data(), g.n);
    std::vector<int32_t> out(wide.size());
    for (size_t k = 0; k < wide.size(); ++k) out[k] = static_cast<int32_t>(std::min<int64_t>(wide[k], kNoPath));
    return out;
}

BigArray<int32_t> arrayOf(const std::vector<int32_t>& d)
{
    BigArray<int32_t> a(d.size());
    std::copy(d.begin(), d.end(), a.data());
    return a;
}

// With `reused`, the rows go into memory left full of other bytes, as
// Floyd-Warshall's lanes leave it when the plan turns to the searches.
ClosedMatrix perVertexWith(const std::vector<int32_t>& d, int32_t n, Lanes lanes, Isa isa, int threads,
                           SearchControl* control = nullptr, bool reused = false)
{
    const Adjacency g = adjacencyOf(d.data(), n);
    BigArray<std::byte> spare;
    if (reused) {
        spare = BigArray<std::byte>(static_cast<size_t>(n) * n * 4 + 4096);
        std::fill_n(spare.data(), spare.size(), std::byte{0xA5});
    }
    return perVertexClosure(g, isSymmetric(g), lanes, isa, threads, control, {}, std::move(spare));
}

void expectRows(const ClosedMatrix& m, const std::vector<int32_t>& want, const std::string& what)
{
    const int32_t n = m.size();
    std::vector<int32_t> row(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        m.row(i, row.data());
        for (int32_t j = 0; j < n; ++j)
            ASSERT_EQ(row[static_cast<size_t>(j)], want[static_cast<size_t>(i) * n + j])
                << what << " at " << i << "," << j;
    }
}

// Every way to the all-pairs distances against the textbook loop: the
// per-vertex searches in every lane type the distances fit, Floyd-Warshall
// on every kernel path this processor runs, and the automatic choice; on
// every kind of graph from empty to complete, sizes 1 to 300.
TEST(SparsePaths, EveryPathMatchesTheTextbookLoop)
{
    std::mt19937 rng(2024);
    const Kind kinds[] = {Kind::Random, Kind::Wide, Kind::Grid, Kind::Ties, Kind::Heavy, Kind::Zero};
    const int sizes[] = {1, 2, 3, 5, 16, 17, 40, 64, 65, 129, 200, 300};
    const double densities[] = {0, 0.01, 0.05, 0.3, 1};
    int round = 0;
    for (const int n : sizes)
        for (const Kind kind : kinds)
            for (const double density : densities) {
                if (kind == Kind::Grid && density != 0) continue;  // a grid has its own density
                // The largest sizes on a sample only: the textbook loop is slow.
                if (n >= 200 && ++round % 4 != 0) continue;
                const bool symmetric = rng() % 4 != 0;
                const Graph g = makeGraph(kind, n, density, symmetric, rng);
                const std::vector<int32_t> want = textbook(g);
                const int64_t bound = symmetric ? distanceBound(g.d.data(), n) : kNoPath;

                std::vector<Lanes> perVertexLanes = {Lanes::Auto, Lanes::U17, Lanes::I32};
                if (bound < 65535) perVertexLanes.push_back(Lanes::U16);
                if (bound < 255) perVertexLanes.push_back(Lanes::U8);
                std::vector<Lanes> floydLanes = {Lanes::I32};
                if (bound < 32767) floydLanes.push_back(Lanes::U16);
                if (bound < 127) floydLanes.push_back(Lanes::U8);
                for (const Isa isa : {Isa::Plain, Isa::Avx2, Isa::Avx512}) {
                    if (!isaSupported(isa)) continue;
                    const std::string where = " isa " + std::to_string(static_cast<int>(isa)) + " lanes ";
                    for (const Lanes lanes : perVertexLanes)
                        for (const bool reused : {false, true}) {
                            const ClosedMatrix m = perVertexWith(g.d, n, lanes, isa, 2, nullptr, reused);
                            EXPECT_EQ(m.algorithm(), Algorithm::PerVertex);
                            expectRows(m, want,
                                       g.name + " per-vertex" + where + std::to_string(static_cast<int>(lanes)) +
                                           (reused ? " in reused memory" : ""));
                        }
                    for (const Lanes lanes : floydLanes)
                        for (const bool halves : {false, symmetric})
                            expectRows(floydWarshallClosure(arrayOf(g.d), n, lanes, halves, isa, 2), want,
                                       g.name + " floyd-warshall" + where + std::to_string(static_cast<int>(lanes)) +
                                           (halves ? " half the blocks" : ""));
                }

                expectRows(closeDistances(arrayOf(g.d), n), want, g.name + " automatic");
            }
}

// The row kernels on every path against their formulas, for lengths
// around the 32 and 64-value steps of the parity words.
TEST(SparsePaths, RowKernelsOnEveryPath)
{
    std::mt19937 rng(17);
    for (const Isa isa : {Isa::Plain, Isa::Avx2, Isa::Avx512}) {
        if (!isaSupported(isa)) continue;
        for (const size_t n : {size_t{1}, size_t{31}, size_t{32}, size_t{33}, size_t{63}, size_t{64}, size_t{65}, size_t{200}}) {
            std::vector<int32_t> values(n), dist(n), want(n), back(n);
            for (auto& v : values) v = rng() % 4 == 0 ? kNoPath : static_cast<int32_t>(rng() % kNoPath);
            for (auto& v : dist) v = static_cast<int32_t>(rng() % (kNoPath + 1));
            const int32_t through = static_cast<int32_t>(rng() % 50000);
            for (size_t j = 0; j < n; ++j) want[j] = std::min(dist[j], through + values[j]);

            std::vector<uint16_t> halves(n);
            std::vector<uint64_t> parity((n + 63) / 64, ~uint64_t{0});
            storeRow17(values.data(), n, halves.data(), parity.data(), isa);
            loadRow17(halves.data(), parity.data(), n, back.data(), isa);
            EXPECT_EQ(back, values) << "isa " << static_cast<int>(isa) << " n " << n;
            std::vector<int32_t> got = dist;
            relaxThroughRow17(halves.data(), parity.data(), n, through, got.data(), isa);
            EXPECT_EQ(got, want) << "isa " << static_cast<int>(isa) << " n " << n;

            // 16-bit rows with 65535 for no path.
            std::vector<uint16_t> narrow(n);
            for (size_t j = 0; j < n; ++j) narrow[j] = values[j] >= 65535 ? 65535 : static_cast<uint16_t>(values[j]);
            got = dist;
            relaxThroughRow(narrow.data(), uint16_t{65535}, n, through, got.data(), isa);
            for (size_t j = 0; j < n; ++j)
                ASSERT_EQ(got[j], std::min(dist[j], through + (narrow[j] == 65535 ? kNoPath : narrow[j])))
                    << "isa " << static_cast<int>(isa) << " n " << n;
        }
    }
}

// Rows kept as plain int32 (for the order test below).
struct PlainRows final : DistanceRows {
    std::vector<int32_t> d;
    int32_t n = 0;
    void store(int32_t s, const int32_t* dist) override { std::copy_n(dist, n, &d[static_cast<size_t>(s) * n]); }
    void relaxThrough(int32_t u, int32_t through, int32_t* dist) const override
    {
        for (int32_t j = 0; j < n; ++j) dist[j] = std::min(dist[j], through + d[static_cast<size_t>(u) * n + j]);
    }
};

// The searches reuse earlier rows; whatever the order and the number of
// threads, the distances stay the same.
TEST(SparsePaths, AnyOrderAndThreadCountGivesTheSameRows)
{
    std::mt19937 rng(99);
    for (int round = 0; round < 30; ++round) {
        const int n = static_cast<int>(rng() % 150) + 1;
        const Graph g = makeGraph(round % 2 ? Kind::Grid : Kind::Ties, n, 0.03, round % 3 != 0, rng);
        const std::vector<int32_t> want = textbook(g);
        const Adjacency adjacency = adjacencyOf(g.d.data(), n);
        std::vector<int32_t> order(static_cast<size_t>(n));
        std::iota(order.begin(), order.end(), 0);
        switch (round % 3) {
        case 0: std::shuffle(order.begin(), order.end(), rng); break;
        case 1: std::reverse(order.begin(), order.end()); break;
        default: order = splittingOrder(adjacency); break;
        }
        PlainRows rows;
        rows.n = n;
        rows.d.assign(want.size(), -1);
        searchFromEachVertex(adjacency, order, round % 3 + 1, nullptr, rows);
        ASSERT_EQ(rows.d, want) << g.name << " round " << round;
    }
}

TEST(SparsePaths, SplittingOrderPlacesEveryVertexOnce)
{
    std::mt19937 rng(3);
    for (const int n : {1, 2, 17, 100, 300}) {
        const Graph g = makeGraph(n % 2 ? Kind::Grid : Kind::Random, n, 0.02, true, rng);
        std::vector<int32_t> order = splittingOrder(adjacencyOf(g.d.data(), n));
        std::sort(order.begin(), order.end());
        std::vector<int32_t> all(static_cast<size_t>(n));
        std::iota(all.begin(), all.end(), 0);
        EXPECT_EQ(order, all) << g.name;
    }
}

// The lists' answer is the matrix's, also where one changed entry breaks
// the mirror: a weight, a one-way edge, or an edge moved so that every
// vertex keeps as many edges each way.
TEST(SparsePaths, ListsAreSymmetricExactlyWhenTheMatrixIs)
{
    const auto matrixSymmetric = [](const std::vector<int32_t>& d, int n) {
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                if (d[static_cast<size_t>(i) * n + j] != d[static_cast<size_t>(j) * n + i]) return false;
        return true;
    };
    std::mt19937 rng(21);
    for (int round = 0; round < 200; ++round) {
        const int n = static_cast<int>(rng() % 12) + 1;
        Graph g = makeGraph(round % 3 ? Kind::Random : Kind::Zero, n, 0.4, round % 2 == 0, rng);
        const int i = static_cast<int>(rng() % n), j = static_cast<int>(rng() % n);
        int32_t& at = g.d[static_cast<size_t>(i) * n + j];
        switch (round % 4) {
        case 0: break;
        case 1: if (i != j && at != kNoPath) at += 1; break;  // a weight
        case 2: if (i != j) at = at == kNoPath ? 5 : kNoPath; break;  // one way
        case 3: {  // i -> j becomes i -> k: i keeps its count, j and k do not see it
            const int k = static_cast<int>(rng() % n);
            int32_t& to = g.d[static_cast<size_t>(i) * n + k];
            if (i != j && i != k && at != kNoPath && to == kNoPath) std::swap(at, to);
            break;
        }
        }
        EXPECT_EQ(isSymmetric(adjacencyOf(g.d.data(), n)), matrixSymmetric(g.d, n)) << g.name << " round " << round;
    }
}

TEST(SparsePaths, BoundMatchesTheMatrixBound)
{
    std::mt19937 rng(12);
    for (int round = 0; round < 40; ++round) {
        const int n = static_cast<int>(rng() % 80) + 1;
        const Graph g = makeGraph(round % 2 ? Kind::Heavy : Kind::Wide, n, 0.05, true, rng);
        EXPECT_EQ(distanceBound(adjacencyOf(g.d.data(), n)), distanceBound(g.d.data(), n)) << g.name;
    }
}

// Each lane type's cap is the first distance it cannot hold. So the lanes
// chosen for a bound must hold a distance equal to it, and every narrower
// type must lose it (read it as no path): around each cap, two vertices
// one edge apart, in both algorithms' lanes.
TEST(SparsePaths, LanesChosenForABoundAreTheNarrowestThatHoldIt)
{
    const int32_t bounds[] = {1,     126,   127,   128,   254,   255,   256,        32766,
                              32767, 32768, 65534, 65535, 65536, 99999, kNoPath - 1};
    const auto expectNarrowest = [](std::initializer_list<Lanes> widening, Lanes chosen, int32_t bound,
                                    const std::function<int32_t(Lanes)>& readBack, const char* what) {
        bool reached = false;
        for (const Lanes lanes : widening) {
            const int32_t got = readBack(lanes);
            if (lanes == chosen) {
                reached = true;
                EXPECT_EQ(got, bound) << what << ": the chosen " << laneBits(lanes) << "-bit lanes lose " << bound;
                break;
            }
            EXPECT_EQ(got, kNoPath) << what << ": " << laneBits(lanes) << "-bit lanes also hold " << bound;
        }
        EXPECT_TRUE(reached) << what << ": chose lanes it does not keep, for " << bound;
    };
    for (const int32_t bound : bounds) {
        const std::vector<int32_t> d = {0, bound, bound, 0};
        int32_t row[2];
        expectNarrowest({Lanes::U8, Lanes::U16, Lanes::I32}, floydLanesFor(bound), bound,
                        [&](Lanes lanes) {
                            floydWarshallClosure(arrayOf(d), 2, lanes, true, bestIsa(), 1).row(0, row);
                            return row[1];
                        },
                        "floyd-warshall");
        expectNarrowest({Lanes::U8, Lanes::U16, Lanes::U17}, rowLanesFor(bound), bound,
                        [&](Lanes lanes) {
                            perVertexWith(d, 2, lanes, bestIsa(), 1).row(0, row);
                            return row[1];
                        },
                        "per-vertex");
    }
}

TEST(SparsePaths, ProgressCountsSourcesAndCancelStops)
{
    std::mt19937 rng(6);
    const Graph g = makeGraph(Kind::Grid, 300, 0, true, rng);
    SearchControl control;
    const ClosedMatrix m = perVertexWith(g.d, 300, Lanes::Auto, bestIsa(), 2, &control);
    EXPECT_EQ(control.total, 300);
    EXPECT_EQ(control.done, 300);
    control.cancel = true;
    EXPECT_THROW(perVertexWith(g.d, 300, Lanes::Auto, bestIsa(), 2, &control), Cancelled);
}

// The plan's model of a search at a place in the order: the rows it reads
// must be the rows the real search reads there (one thread, so every
// earlier row is stored), on graphs with several parts, not symmetric, in
// any order.
TEST(SparsePaths, SearchWorkForeseesTheRowsRead)
{
    std::mt19937 rng(41);
    for (int round = 0; round < 24; ++round) {
        const int n = static_cast<int>(rng() % 120) + 2;
        const Kind kind = round % 3 == 0 ? Kind::Grid : round % 3 == 1 ? Kind::Ties : Kind::Wide;
        const Graph g = makeGraph(kind, n, 0.05, round % 4 != 0, rng);
        const Adjacency adjacency = adjacencyOf(g.d.data(), n);
        std::vector<int32_t> order = sourceOrder(adjacency, isSymmetric(adjacency));
        if (round % 2) std::shuffle(order.begin(), order.end(), rng);
        // Row reads per source, from a real run on one thread: reads are
        // counted between one store and the next.
        struct Counting final : DistanceRows {
            std::vector<int32_t> d;
            int32_t n = 0;
            mutable int64_t reads = 0;
            std::vector<int64_t> perSource;
            void store(int32_t s, const int32_t* dist) override
            {
                std::copy_n(dist, n, &d[static_cast<size_t>(s) * n]);
                perSource[static_cast<size_t>(s)] = reads;
                reads = 0;
            }
            void relaxThrough(int32_t u, int32_t through, int32_t* dist) const override
            {
                ++reads;
                for (int32_t j = 0; j < n; ++j) dist[j] = std::min(dist[j], through + d[static_cast<size_t>(u) * n + j]);
            }
        } rows;
        rows.n = n;
        rows.d.assign(static_cast<size_t>(n) * n, 0);
        rows.perSource.assign(static_cast<size_t>(n), -1);
        searchFromEachVertex(adjacency, order, 1, nullptr, rows);
        std::vector<int32_t> positions(static_cast<size_t>(n));
        std::iota(positions.begin(), positions.end(), 0);
        const std::vector<SearchWork> work = searchWork(adjacency, order, positions);
        int64_t foreseen = 0, real = 0, exact = 0;
        for (int32_t p = 0; p < n; ++p) {
            const int64_t want = rows.perSource[static_cast<size_t>(order[static_cast<size_t>(p)])];
            foreseen += work[static_cast<size_t>(p)].rowReads;
            real += want;
            exact += work[static_cast<size_t>(p)].rowReads == want;
        }
        // With weights 1 and 2, many vertices come out of the queue at the
        // same key, in an order the model does not follow: there the total
        // must hold, elsewhere every source.
        if (kind == Kind::Ties)
            EXPECT_NEAR(static_cast<double>(foreseen), static_cast<double>(real), 0.05 * static_cast<double>(real))
                << g.name;
        else
            EXPECT_EQ(exact, n) << g.name << " foreseen " << foreseen << " real " << real;
    }
}

// A forced algorithm runs whatever the graph, and the automatic choice
// reports what it predicted. The choice itself is by measured cost, so
// only graphs far from the switch-over are asserted: a grid (the searches
// cost a few percent of Floyd-Warshall) and a graph past the density
// where Floyd-Warshall is taken without a probe.
TEST(SparsePaths, PlanHonoursForcedChoicesAndReportsItsPrediction)
{
    std::mt19937 rng(8);
    const Graph grid = makeGraph(Kind::Grid, 1600, 0, true, rng);
    const Graph dense = makeGraph(Kind::Random, 300, 0.6, true, rng);
    for (const Algorithm algorithm : {Algorithm::FloydWarshall, Algorithm::PerVertex}) {
        AllPairsPlan plan;
        const ClosedMatrix m = closeDistances(arrayOf(dense.d), 300, AllPairsOptions{algorithm}, nullptr, &plan);
        EXPECT_EQ(m.algorithm(), algorithm);
        EXPECT_EQ(plan.algorithm, algorithm);
    }
    AllPairsPlan plan;
    EXPECT_EQ(closeDistances(arrayOf(dense.d), 300, {}, nullptr, &plan).algorithm(), Algorithm::FloydWarshall);
    EXPECT_EQ(plan.samples, 0);  // past the density: no probe
    const ClosedMatrix m = closeDistances(arrayOf(grid.d), 1600, {}, nullptr, &plan);
    EXPECT_EQ(m.algorithm(), Algorithm::PerVertex);
    EXPECT_EQ(plan.algorithm, Algorithm::PerVertex);
    EXPECT_GT(plan.samples, 0);
    EXPECT_GT(plan.floydSeconds, plan.perVertexSeconds);
    EXPECT_GT(plan.perVertexSeconds, 0);
}

}  // namespace
}  // namespace velorn
