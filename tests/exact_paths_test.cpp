/*
 * Checks exact shortest distances and predecessors, which are not cut off where the searches show
 * "~". Random symmetric graphs go through the dense and the list-based computation, and both are
 * compared with a plain all-pairs calculation. Further tests read paths back as text, limit the
 * edge lists, cancel the work and query a cache over the input table. Weight matrices count
 * vertices from 0, the trees and edge functions from 1, so the helpers shift between them.
 */
#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <vector>

#include "derived/exact_routes.h"
#include "graph_fixture.h"
#include "search/exact_paths.h"
#include "search/weight_view.h"

namespace velorn {
namespace {

// A quarter of the maximum, so that adding two of them in textbook() cannot overflow.
constexpr int64_t kInf = std::numeric_limits<int64_t>::max() / 4;

// Symmetric graphs whose distances run past the "~" threshold: a chain of
// heavy edges with chords, separate parts and ties.
DenseWeights randomGraph(int n, std::mt19937& rng, int maxWeight, double density)
{
    DenseWeights w(n);
    std::uniform_int_distribution<int> weight(1, maxWeight);
    std::uniform_real_distribution<double> chance(0, 1);
    const int cut = n / 2 + static_cast<int>(rng() % 2);  // vertices beyond `cut` form a part of their own
    for (int u = 0; u < n; ++u)
        for (int v = u + 1; v < n; ++v) {
            // Skips pairs across the cut, so the graph has separate parts whenever both sides hold
            // a vertex; a skipped pair stays without an edge.
            if ((u < cut) != (v < cut) || chance(rng) >= density) continue;
            w.at(u, v) = w.at(v, u) = weight(rng);
        }
    return w;
}

// Wraps the matrix as an edge function with vertices from 1. The function refers to w, so w must
// outlive the result.
PathWeights edgesOf(DenseWeights& w)
{
    PathWeights g;
    g.n = w.size();
    g.weight = [&w](int32_t u, int32_t v) { return w.at(u - 1, v - 1); };
    return g;
}

// Floyd-Warshall over vertices 1 to n; row and column 0 are unused. It is slow but simple enough
// to serve as the reference.
std::vector<std::vector<int64_t>> textbook(const DenseWeights& w)
{
    const int n = w.size();
    std::vector<std::vector<int64_t>> d(n + 1, std::vector<int64_t>(n + 1, kInf));
    std::vector<Weight> col(n);
    for (int u = 1; u <= n; ++u) {
        w.column(u - 1, col.data(), WeightView::Diagonal::Skip);
        // A weight below 1 means no edge. Reading a column in place of a row works because the
        // graphs are symmetric.
        for (int v = 1; v <= n; ++v) d[u][v] = u == v ? 0 : col[v - 1] >= 1 ? col[v - 1] : kInf;
    }
    // The intermediate vertex k must be the outermost loop: each round relies on distances that
    // are final for the vertices before k.
    for (int k = 1; k <= n; ++k)
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) d[i][j] = std::min(d[i][j], d[i][k] + d[k][j]);
    return d;
}

// Both ways of computing the tree, against the textbook distances and the
// tie rule (smallest predecessor that a shortest path can arrive from).
TEST(ShortestTree, MatchesTheTextbookAndTheTieRuleOnRandomGraphs)
{
    std::mt19937 rng(16);
    // Weights of 1 or up to 3 produce many ties for the predecessor rule; weights up to 40000 push
    // sums past 100000.
    for (int maxWeight : {1, 3, 40000})
        for (double density : {0.15, 0.5, 1.0})
            for (int n : {1, 2, 3, 4, 5, 7, 8, 9, 17, 33}) {
                DenseWeights w = randomGraph(n, rng, maxWeight, density);
                const auto d = textbook(w);
                // Without a limit the lists cannot be refused, so the optional is read directly.
                const EdgeLists lists = *edgeListsOf(edgesOf(w), SIZE_MAX);
                const std::vector<int32_t> parts = connectedParts(lists);
                for (int s = 1; s <= n; ++s) {
                    const ShortestTree dense = shortestTree(w, s);
                    const ShortestTree listed = shortestTree(lists, s);
                    EXPECT_EQ(dense.distance, listed.distance);
                    EXPECT_EQ(dense.from, listed.from);
                    for (Isa isa : {Isa::Plain, Isa::Avx2, Isa::Avx512}) {
                        if (!isaSupported(isa)) continue;
                        const ShortestTree other = shortestTree(w, s, isa);
                        EXPECT_EQ(other.distance, dense.distance);
                        EXPECT_EQ(other.from, dense.from);
                    }
                    // Distances below a cap, completed past it.
                    for (int64_t cap : {0, 2, 5, 40000, 90000}) {
                        // Wipes the distances above the cap and has them worked out again from
                        // those kept. Cap 0 keeps just the start, as weights are at least 1.
                        std::vector<int64_t> partial = dense.distance;
                        for (int64_t& x : partial)
                            if (x > cap) x = kNoDistance;
                        completeDistances(lists, partial);
                        EXPECT_EQ(partial, dense.distance) << "cap " << cap;
                    }
                    for (int v = 1; v <= n; ++v) {
                        EXPECT_EQ(dense.distance[v], d[s][v] == kInf ? kNoDistance : d[s][v]);
                        EXPECT_EQ(parts[s] == parts[v], d[s][v] != kInf);
                        int32_t expected = 0;
                        // Goes up from vertex 1 and stops at the first match, which is the
                        // smallest predecessor. The start and unreachable vertices keep 0.
                        for (int u = 1; u <= n && v != s && d[s][v] != kInf && !expected; ++u)
                            if (u != v && w.at(u - 1, v - 1) >= 1 && d[s][u] + w.at(u - 1, v - 1) == d[s][v]) expected = u;
                        EXPECT_EQ(dense.from[v], expected) << "n " << n << " from " << s << " to " << v;
                    }
                }
            }
}

TEST(ShortestTree, PathsReadTheTreeBackAndSayWhenThereIsNone)
{
    // 1 - 2 - 3 heavy, 4 alone: 2 x 60000 is shown as "~" by the searches.
    DenseWeights w(4);
    w.at(0, 1) = w.at(1, 0) = 60000;
    w.at(1, 2) = w.at(2, 1) = 60000;
    PathWeights g;
    g.n = 4;
    g.weight = [&](int32_t u, int32_t v) { return w.at(u - 1, v - 1); };
    const ShortestTree t = shortestTree(w, 1);
    const GraphPath p = t.path(g, 3);
    EXPECT_EQ(pathText(p), "1 \u2192 2 \u2192 3: 60000 + 60000 = 120000 (shown as ~, 100000 or more)");
    EXPECT_EQ(pathText(t.path(g, 4)), "No path from 1 to 4");
    EXPECT_EQ(pathText(t.path(g, 1)), "1: 0");
}

TEST(ShortestTree, EdgeListsGiveUpPastTheirLimit)
{
    DenseWeights w(3);
    w.at(0, 1) = w.at(1, 0) = 5;
    w.at(1, 2) = w.at(2, 1) = 5;
    // Two edges, each listed from both ends, make 4 entries: a limit of 4 is enough and 3 is not.
    EXPECT_TRUE(edgeListsOf(edgesOf(w), 4).has_value());
    EXPECT_FALSE(edgeListsOf(edgesOf(w), 3).has_value());
}

TEST(ShortestTree, StopsWhenCancelled)
{
    DenseWeights w(600);
    for (int k = 0; k + 1 < 600; ++k) w.at(k, k + 1) = w.at(k + 1, k) = 9999;
    SearchControl control;
    // Set before the calls, so they must notice it and throw instead of returning a partial
    // result.
    control.cancel = true;
    EXPECT_THROW(shortestTree(w, 1, &control), Cancelled);
    EXPECT_THROW(edgeListsOf(edgesOf(w), SIZE_MAX, &control), Cancelled);
}

// The cache over the input table: the same trees, dropped on clear().
TEST(ExactRoutes, TreesOfTheInputTableUntilCleared)
{
    MatrixTables t;
    test::setGraph(t, 12, {});
    for (int k = 1; k < 12; ++k) {
        t.StringGrid1.setText(k, k + 1, "9999");
        t.StringGrid1.setText(k + 1, k, "9999");
    }
    ExactRoutes exact(t.StringGrid1);
    const auto tree = exact.tree(12, 1);
    // 11 x 9999 = 109989, past the point where "~" is shown.
    EXPECT_EQ(tree->distance[12], 11 * 9999);
    // Compares pointers: the same tree object is handed out, not an equal one.
    EXPECT_EQ(exact.tree(12, 1), tree);  // kept
    EXPECT_EQ(exact.parts(12)[12], 1);
    t.StringGrid1.setText(6, 7, "");
    t.StringGrid1.setText(7, 6, "");
    EXPECT_EQ(exact.tree(12, 1), tree);  // nobody said the weights changed
    exact.clear();
    EXPECT_EQ(exact.tree(12, 1)->distance[12], kNoDistance);
    EXPECT_EQ(exact.parts(12)[6], 1);
    // Cutting 6 - 7 leaves two parts, each named after its smallest vertex, 1 and 7.
    EXPECT_EQ(exact.parts(12)[12], 7);
    // A text that is no weight is no edge, as paths read it.
    t.StringGrid1.setText(2, 1, "x");
    exact.clear();
    // The opposite cell (1, 2) still holds 9999, yet vertex 1 can no longer be reached from 2.
    EXPECT_EQ(exact.tree(12, 2)->distance[1], kNoDistance);
    EXPECT_EQ(exact.tree(12, 2)->distance[3], 9999);
}

}  // namespace
}  // namespace velorn
