/*
 * Rebuilds shortest paths from distances and predecessors on small random graphs and compares them
 * with slow reference answers. A Graph gives the code under test its weights through view() and
 * gives the test its own answer through distances() and smallestPath(), so the two sides share
 * only the matrix. Later tests go through the tables: weights go into StringGrid1, a search writes
 * StringGrid2, and cells are then read with a ResultOrigin that must match the search run last.
 * The wording of paths and a column lookup in CellStore are checked on fixed examples. Random
 * tests use fixed seeds, so a failing round can be run again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "derived/exact_routes.h"
#include "derived/search_commands.h"
#include "derived/table_paths.h"
#include "graph_fixture.h"
#include "search/all_pairs.h"
#include "search/paths.h"
#include "search/single_source.h"
#include "search/weight_view.h"
#include "text/int_text.h"

namespace velorn {
namespace {

// A quarter of the range, so that the sum of two such values in distances() cannot overflow.
// Weights are positive, so a pair without a path keeps exactly this value, and the tests below
// compare with == kInf.
constexpr int64_t kInf = std::numeric_limits<int64_t>::max() / 4;

// A directed weight matrix w[u][v] (0: no edge), vertices 1 .. n.
struct Graph {
    int n = 0;
    // Holds n + 1 rows of n + 1 entries so that vertex numbers index it directly; row 0 and column
    // 0 are padding.
    std::vector<std::vector<int32_t>> w;

    PathWeights view() const
    {
        PathWeights g;
        g.n = n;
        // Captures this, not a copy of the matrix: the Graph must outlive the returned view, and a
        // later change of w shows through it.
        g.weight = [this](int32_t u, int32_t v) -> Weight { return w[u][v] >= 1 ? w[u][v] : kNoEdge; };
        return g;
    }
    // Shortest u -> v over the edges, textbook triple loop.
    std::vector<std::vector<int64_t>> distances() const
    {
        std::vector<std::vector<int64_t>> d(n + 1, std::vector<int64_t>(n + 1, kInf));
        // The diagonal is settled before the weights are looked at, so a vertex is at 0 from
        // itself whatever w[u][u] holds.
        for (int u = 1; u <= n; ++u)
            for (int v = 1; v <= n; ++v)
                if (u == v) d[u][v] = 0;
                else if (w[u][v] >= 1) d[u][v] = w[u][v];
        // k has to be the outermost loop: after its round, d[i][j] is the shortest way using only
        // 1 .. k in between, and the next round builds on that. With k further in, some pairs
        // would be settled from unfinished distances.
        for (int k = 1; k <= n; ++k)
            for (int i = 1; i <= n; ++i)
                for (int j = 1; j <= n; ++j) d[i][j] = std::min(d[i][j], d[i][k] + d[k][j]);
        return d;
    }
};

// What a result table shows of a distance: "~" from 100000 on.
int64_t shown(int64_t d) { return d <= 99999 ? d : kNoDistance; }

// Directed is the one kind whose matrix can differ from its mirror image; tests that read a path
// backwards rely on the symmetry of the others.
enum class Kind { Sparse, Dense, Complete, Chain, Disconnected, Directed, Heavy };

// Visits each pair u < v once and writes both directions together, so a graph is symmetric unless
// the Directed step takes one direction away.
Graph randomGraph(Kind kind, int n, std::mt19937& rng)
{
    Graph g{n, std::vector<std::vector<int32_t>>(n + 1, std::vector<int32_t>(n + 1, 0))};
    // Weights 1 .. 3 make ties common; Heavy ones push sums past "~".
    auto weight = [&] {
        // One edge stays below the limit of 99999, but two can pass it: 60000 + 45000 = 105000,
        // which shown() turns into kNoDistance.
        if (kind == Kind::Heavy) return static_cast<int32_t>(std::uniform_int_distribution<int>(30000, 60000)(rng));
        return static_cast<int32_t>(std::uniform_int_distribution<int>(1, 3)(rng));
    };
    auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
    for (int u = 1; u <= n; ++u)
        for (int v = u + 1; v <= n; ++v) {
            bool edge = false;
            switch (kind) {
            case Kind::Sparse: edge = chance(0.3); break;
            case Kind::Dense: case Kind::Directed: case Kind::Heavy: edge = chance(0.7); break;
            case Kind::Complete: edge = true; break;
            case Kind::Chain: edge = v == u + 1; break;
            // Joins only vertices of the same half, so nothing links the halves. With n = 5 the
            // split is at 2: 1 and 2 on one side, 3 to 5 on the other.
            case Kind::Disconnected: edge = (u <= n / 2) == (v <= n / 2) && chance(0.6); break;
            }
            if (!edge) continue;
            g.w[u][v] = g.w[v][u] = weight();
            // Row and column are drawn separately, so half of these draws land on the diagonal,
            // which is 0 already. One direction is thus cleared for about one edge in four, and
            // the rest stay two-way.
            if (kind == Kind::Directed && chance(0.5)) g.w[chance(0.5) ? u : v][chance(0.5) ? u : v] = 0;
        }
    for (int u = 1; u <= n; ++u) g.w[u][u] = 0;
    return g;
}

// The order matters: the test with changed weights draws an index from 0 to 5, which leaves out
// the last entry, Heavy.
const Kind kKinds[] = {Kind::Sparse, Kind::Dense, Kind::Complete, Kind::Chain,
                       Kind::Disconnected, Kind::Directed, Kind::Heavy};

// Oracle: the lexicographically smallest simple path r -> c of length
// `target`. Depth first in increasing vertex order meets paths in
// lexicographic order, and no path to c is a prefix of another.
std::vector<int32_t> smallestPath(const Graph& g, int r, int c, int64_t target)
{
    std::vector<int32_t> path{r};
    // Marks the vertices on the current path, which keeps the path simple. It is set and cleared
    // together with the push and pop on path.
    std::vector<bool> on(g.n + 1, false);
    on[r] = true;
    std::vector<int32_t> found;
    // Returns true once a path is found, and that ends the whole search. A std::function is used
    // because the lambda has to call itself by name.
    std::function<bool(int, int64_t)> dfs = [&](int u, int64_t len) {
        // Arriving at c ends the branch even at the wrong length, since a simple path cannot pass
        // c and come back to it. With r == c and target 0 the answer is the single vertex r.
        if (u == c) {
            if (len != target) return false;
            found = path;
            return true;
        }
        for (int v = 1; v <= g.n; ++v) {
            // Weights are at least 1, so the length only grows and a branch over target can be
            // dropped at once. With target 5 and length 4, a step of 2 is not tried.
            if (on[v] || g.w[u][v] < 1 || len + g.w[u][v] > target) continue;
            on[v] = true;
            path.push_back(v);
            // Leaves path and on as they are: found already has its copy, and nothing reads the
            // other two afterwards.
            if (dfs(v, len + g.w[u][v])) return true;
            path.pop_back();
            on[v] = false;
        }
        return false;
    };
    dfs(r, 0);
    // Stays empty if no path has exactly the target length.
    return found;
}

// A Found path must be a walk the weights have, agreeing with d at every step.
void expectConsistent(const Graph& g, const GraphPath& p, int64_t length)
{
    // A failed ASSERT leaves only this helper, and the calling test goes on. The size check after
    // it keeps vertices[i + 1] in range in the loop.
    ASSERT_EQ(p.kind, GraphPath::Found);
    ASSERT_EQ(p.vertices.size(), p.weights.size() + 1);
    int64_t sum = 0;
    for (size_t i = 0; i < p.weights.size(); ++i) {
        EXPECT_EQ(p.weights[i], Weight{g.w[p.vertices[i]][p.vertices[i + 1]]});
        // A missing edge is 0 in w, so the comparison above would accept a step of weight 0 over
        // an edge that does not exist.
        EXPECT_GE(p.weights[i], 1);
        sum += p.weights[i];
    }
    EXPECT_EQ(sum, p.length);
    EXPECT_EQ(p.length, length);
}

// Weights of 1 to 3 often give several shortest paths, so comparing whole vertex lists pins the
// choice among ties and not just the length.
TEST(AllPairsPath, IsTheSmallestNumberedShortestPathOnRandomGraphs)
{
    std::mt19937 rng(20261216);
    for (Kind kind : kKinds)
        for (int n = 1; n <= 7; ++n)
            for (int round = 0; round < 12; ++round) {
                const Graph g = randomGraph(kind, n, rng);
                const auto dist = g.distances();
                for (int c = 1; c <= n; ++c)
                    for (int r = 1; r <= n; ++r) {
                        SCOPED_TRACE(testing::Message() << "kind " << int(kind) << " n " << n << " round " << round
                                                        << " from " << r << " to " << c);
                        // Distances to the fixed target c, one column of the matrix: the path is
                        // built from r towards c, so each vertex on the way needs what is left to
                        // go.
                        auto d = [&](int32_t v) { return shown(dist[v][c]); };
                        const GraphPath p = allPairsPath(g.view(), r, c, d);
                        // A pair that is joined but 100000 or more apart counts as unreachable
                        // here too, because d gives kNoDistance for both cases.
                        if (shown(dist[r][c]) == kNoDistance) {
                            EXPECT_EQ(p.kind, GraphPath::Unreachable);
                            continue;
                        }
                        expectConsistent(g, p, d(r));
                        EXPECT_EQ(p.vertices, smallestPath(g, r, c, dist[r][c]));
                    }
            }
}

// The real scan's predecessors, read back along the shortest paths.
TEST(SingleSourcePath, FollowsThePredecessorsOfTheScanOnRandomGraphs)
{
    std::mt19937 rng(7);
    for (Kind kind : kKinds)
        for (int n = 1; n <= 7; ++n)
            for (int round = 0; round < 12; ++round) {
                const Graph g = randomGraph(kind, n, rng);
                const auto dist = g.distances();
                const int start = 1 + static_cast<int>(rng() % n);
                DenseWeights weights(n);
                // DenseWeights counts from 0 and vertices count from 1, hence the shift. The
                // labels returned by the scan are indexed by vertex number again.
                for (int i = 1; i <= n; ++i)
                    for (int j = 1; j <= n; ++j) weights.at(i - 1, j - 1) = g.w[i][j] >= 1 ? g.w[i][j] : kNoEdge;
                const std::vector<VertexLabel> labels = scanFromStart(weights, start);
                // Cuts off at the same limit as shown(), so that the path code gets the distances
                // in the form a table would give them.
                auto d = [&](int32_t v) { return labels[v].Distance <= 99999 ? labels[v].Distance : kNoDistance; };
                auto from = [&](int32_t v) { return labels[v].From; };
                for (int r = 1; r <= n; ++r) {
                    SCOPED_TRACE(testing::Message() << "kind " << int(kind) << " n " << n << " round " << round
                                                    << " from " << start << " to " << r);
                    const GraphPath p = singleSourcePath(g.view(), start, r, d, from);
                    if (shown(dist[start][r]) == kNoDistance) {
                        EXPECT_EQ(p.kind, GraphPath::Unreachable);
                        continue;
                    }
                    expectConsistent(g, p, d(r));
                    EXPECT_EQ(p.length, dist[start][r]);
                    EXPECT_EQ(p.vertices.front(), start);
                    EXPECT_EQ(p.vertices.back(), r);
                    // An equally short path by another way would pass the checks above; this one
                    // demands the very predecessors the scan chose.
                    for (size_t i = 1; i < p.vertices.size(); ++i)
                        EXPECT_EQ(labels[p.vertices[i]].From, p.vertices[i - 1]);
                }
            }
}

// Results that other weights produced: a path comes out only where the
// current weights give one that adds up; every walk ends.
TEST(Paths, ResultsOfOtherWeightsGiveNoWrongPath)
{
    std::mt19937 rng(99);
    for (int round = 0; round < 3000; ++round) {
        const int n = 2 + static_cast<int>(rng() % 6);
        // The index stops at 5, so the kinds drawn have weights of 1 to 3 and distances far below
        // the limit, except where there is no path.
        const Graph before = randomGraph(kKinds[rng() % 6], n, rng);
        Graph now = before;
        // Change a few weights, or the distances themselves.
        for (int k = 0; k < 2; ++k) {
            const int u = 1 + rng() % n, v = 1 + rng() % n;
            // Draws 0 to 3, where 0 removes the edge, and writes both directions, so a one-way
            // edge becomes two-way or vanishes. The diagonal stays 0.
            now.w[u][v] = now.w[v][u] = u == v ? 0 : static_cast<int32_t>(rng() % 4);
        }
        auto dist = before.distances();
        // In about half of the rounds one distance moves by -2 to 2. That may hit the diagonal, so
        // even the distance from a vertex to itself can be wrong.
        if (rng() % 2) dist[1 + rng() % n][1 + rng() % n] += static_cast<int>(rng() % 5) - 2;
        std::vector<int32_t> pred(n + 1);
        // Gives values from -1 to n: with n = 3, the remainder of 5 is 0 to 4, less 1 is -1 to 3.
        // Both -1 and 0 name no vertex.
        for (int v = 1; v <= n; ++v) pred[v] = static_cast<int32_t>(rng() % (n + 2)) - 1;  // loops included
        const int c = 1 + rng() % n, r = 1 + rng() % n;
        auto dc = [&](int32_t v) { return shown(dist[v][c]); };
        const GraphPath a = allPairsPath(now.view(), r, c, dc);
        // Other kinds are accepted without a check, since spoiled results may well allow no path.
        // What must hold is that a path reported as Found is true for the current weights.
        if (a.kind == GraphPath::Found) {
            expectConsistent(now, a, dc(r));
            for (size_t i = 0; i + 1 < a.vertices.size(); ++i)
                EXPECT_EQ(dc(a.vertices[i]), dc(a.vertices[i + 1]) + a.weights[i]);
            // The steps only show that differences fit. Distances that are all 2 too large would
            // pass them, so the end itself must be at 0.
            EXPECT_EQ(dc(c), 0);
        }
        auto ds = [&](int32_t v) { return shown(dist[c][v]); };
        // Here c is the start and r the end, so the distances come from row c, and the
        // predecessors are the random ones.
        const GraphPath s = singleSourcePath(now.view(), c, r, ds, [&](int32_t v) { return pred[v]; });
        if (s.kind == GraphPath::Found) {
            expectConsistent(now, s, ds(r));
            EXPECT_EQ(s.vertices.front(), c);
            EXPECT_EQ(ds(c), 0);
        }
    }
}

TEST(SingleSourcePath, PredecessorLoopIsBroken)
{
    // 2 and 3 name each other; the distances even agree with one step.
    Graph g{3, {{0, 0, 0, 0}, {0, 0, 1, 0}, {0, 1, 0, 1}, {0, 0, 1, 0}}};
    const std::vector<int64_t> d{0, 0, 1, 2};
    // Going back from 3 to 2 fits, as 2 = 1 + 1. The next step names 3 again and would need 1 = 2
    // + 1, so the walk has to stop as Broken and not circle.
    const std::vector<int32_t> from{0, 0, 3, 2};
    EXPECT_EQ(singleSourcePath(g.view(), 1, 3, [&](int32_t v) { return d[v]; }, [&](int32_t v) { return from[v]; })
                  .kind,
              GraphPath::Broken);
}

TEST(PathText, Forms)
{
    // Fills in a path as given, without checking that the weights add up to len. v must not be
    // empty, because its ends become from and to.
    auto found = [](std::vector<int32_t> v, std::vector<Weight> w, int64_t len) {
        GraphPath p;
        p.kind = GraphPath::Found;
        p.from = v.front();
        p.to = v.back();
        p.vertices = v;
        p.weights = w;
        p.length = len;
        return p;
    };
    GraphPath none;
    none.kind = GraphPath::Unreachable;
    none.from = 3;
    none.to = 8;
    EXPECT_EQ(pathText(found({3, 5, 8}, {4, 13}, 17)), "3 \u2192 5 \u2192 8: 4 + 13 = 17");
    // A single weight is the length itself, so no sum is written out; a path of one vertex has no
    // weights and shows just 0.
    EXPECT_EQ(pathText(found({3, 8}, {17}, 17)), "3 \u2192 8: 17");
    EXPECT_EQ(pathText(found({3}, {}, 0)), "3: 0");
    EXPECT_EQ(pathText(found({1, 2, 3, 4}, {1, 1, 1}, 3)), "1 \u2192 2 \u2192 3 \u2192 4: 1 + 1 + 1 = 3");
    EXPECT_EQ(pathText(none), "No path from 3 to 8");
    EXPECT_EQ(pathText(GraphPath{}), "");
    // Lengths the tables show as "~" say so; names stand for numbers.
    EXPECT_EQ(pathText(found({3, 4, 8}, {99999, 1}, 100000)),
              "3 \u2192 4 \u2192 8: 99999 + 1 = 100000 (shown as ~, 100000 or more)");
    // The largest length a table still shows as a number, so no remark follows; the case above,
    // one more, has it.
    EXPECT_EQ(pathText(found({3, 8}, {99999}, 99999)), "3 \u2192 8: 99999");
    const VertexLabelOf names = [](int32_t v) { return v == 3 ? std::string("Oslo") : std::to_string(v); };
    EXPECT_EQ(pathText(found({3, 5, 8}, {4, 13}, 17), names), "Oslo \u2192 5 \u2192 8: 4 + 13 = 17");
    EXPECT_EQ(pathText(none, names), "No path from Oslo to 8");
    // routeText gives only the vertices, and for an unreachable pair it gives nothing where
    // pathText has a sentence.
    EXPECT_EQ(routeText(found({3, 5, 8}, {4, 13}, 17), names), "Oslo \u2192 5 \u2192 8");
    EXPECT_EQ(routeText(none), "");
}

// ---------------------------------------------------------------- tables

std::string cellPath(const MatrixTables& t, const ResultOrigin& o, int col, int row)
{
    // Made anew for each call, so no route worked out before an edit of StringGrid1 is carried
    // over to a later cell.
    ExactRoutes exact(t.StringGrid1);
    return resultPathText(t.StringGrid1, t.StringGrid2, o, col, row, &exact);
}

TEST(ResultPaths, TextsOfBothSearches)
{
    MatrixTables t;
    // The direct edge 1 - 3 costs 20 and loses to 4 + 5 = 9 by way of 2, so the best way to 5 is 9
    // + 13 = 22. Vertex 4 has no edge.
    test::setGraph(t, 5, {{1, 2, 4}, {2, 3, 5}, {3, 5, 13}, {1, 3, 20}});
    t.SelectedRow = 1;
    runSingleSource(t, "5");
    const ResultOrigin single{ResultOrigin::SingleSource, 5, 1};
    EXPECT_EQ(cellPath(t, single, 1, 1), "1: 0");
    // Arguments are column, then row. After a single-source search the row is the end vertex, and
    // columns 1 and 2, distance and predecessor, both lead to its path.
    EXPECT_EQ(cellPath(t, single, 1, 2), "1 \u2192 2: 4");
    EXPECT_EQ(cellPath(t, single, 2, 5), "1 \u2192 2 \u2192 3 \u2192 5: 4 + 5 + 13 = 22");
    EXPECT_EQ(cellPath(t, single, 1, 4), "No path from 1 to 4");
    EXPECT_EQ(cellPath(t, single, 3, 2), "");  // a column the search leaves empty
    EXPECT_EQ(cellPath(t, single, 0, 2), "");  // header
    EXPECT_EQ(cellPath(t, single, 1, 0), "");

    runAllPairs(t, "5");
    const ResultOrigin all{ResultOrigin::AllPairs, 5, 0};
    // After an all-pairs search the path runs from the row to the column; swapping the two gives
    // the way back.
    EXPECT_EQ(cellPath(t, all, 5, 1), "1 \u2192 2 \u2192 3 \u2192 5: 4 + 5 + 13 = 22");
    EXPECT_EQ(cellPath(t, all, 1, 5), "5 \u2192 3 \u2192 2 \u2192 1: 13 + 5 + 4 = 22");
    EXPECT_EQ(cellPath(t, all, 3, 3), "3: 0");
    EXPECT_EQ(cellPath(t, all, 4, 2), "No path from 2 to 4");
    EXPECT_EQ(cellPath(t, all, 6, 2), "");  // beyond the searched count
    EXPECT_EQ(cellPath(t, ResultOrigin{}, 5, 1), "");

    // Weights changed under the result: no path that they do not have.
    t.StringGrid1.setText(2, 3, "");
    t.StringGrid1.setText(3, 2, "");
    // The cell still says 22, but without 2 - 3 the best way left is 20 + 13 = 33. The two
    // disagree, so there is no text.
    EXPECT_EQ(cellPath(t, all, 5, 1), "");
    t.StringGrid2.setText(5, 1, "junk");
    EXPECT_EQ(cellPath(t, all, 5, 1), "");
}

// The real searches on the tables, every cell against the oracle.
TEST(ResultPaths, EveryCellAgreesWithTheOracleOnRandomTables)
{
    std::mt19937 rng(5);
    // Directed is left out: the check of "~" cells below reads a path from c back to r, which
    // needs the same weights both ways.
    for (Kind kind : {Kind::Sparse, Kind::Dense, Kind::Complete, Kind::Chain, Kind::Disconnected, Kind::Heavy})
        for (int n = 2; n <= 7; ++n)
            for (int round = 0; round < 4; ++round) {
                const Graph g = randomGraph(kind, n, rng);
                const auto dist = g.distances();
                MatrixTables t;
                test::setGraph(t, n, {});
                // setText takes the column first, so u lands in the column; with symmetric weights
                // that makes no difference.
                for (int u = 1; u <= n; ++u)
                    for (int v = 1; v <= n; ++v)
                        if (g.w[u][v] >= 1) t.StringGrid1.setText(u, v, FormatInt(g.w[u][v]));
                runAllPairs(t, FormatInt(n));
                // Created once the weights are in place and shared by the checks of both searches,
                // since StringGrid1 does not change in between.
                ExactRoutes exact(t.StringGrid1);
                const ResultOrigin all{ResultOrigin::AllPairs, n, 0};
                for (int c = 1; c <= n; ++c)
                    for (int r = 1; r <= n; ++r) {
                        const GraphPath p = resultPath(t.StringGrid1, t.StringGrid2, all, c, r, &exact);
                        // Compares with kInf and not with shown(): with the exact routes at hand,
                        // a "~" cell that can be reached must give its path and true length.
                        if (dist[r][c] == kInf) {
                            EXPECT_EQ(p.kind, GraphPath::Unreachable);
                            continue;
                        }
                        ASSERT_EQ(p.kind, GraphPath::Found) << r << " -> " << c;
                        EXPECT_EQ(p.length, dist[r][c]);
                        if (shown(dist[r][c]) != kNoDistance) {
                            EXPECT_EQ(p.vertices, smallestPath(g, r, c, dist[r][c]));
                        } else {
                            // Shown as "~": the tree from r, read back from c.
                            std::vector<int32_t> back = smallestPath(g, c, r, dist[r][c]);
                            // Ties can fall differently from this end. Between 1 2 6 4 and 1 3 5
                            // 4, equally long, the smaller list from 1 goes by 2, but from 4 it is
                            // 4 5 3 1, so 1 3 5 4 is expected.
                            std::reverse(back.begin(), back.end());
                            EXPECT_EQ(p.vertices, back) << r << " -> " << c;
                        }
                        expectConsistent(g, p, dist[r][c]);
                    }
                t.SelectedRow = 1 + static_cast<int>(rng() % n);
                // Overwrites StringGrid2, so the all-pairs cells have to be checked before this.
                runSingleSource(t, FormatInt(n));
                const ResultOrigin single{ResultOrigin::SingleSource, n, t.SelectedRow};
                for (int r = 1; r <= n; ++r) {
                    const GraphPath p = resultPath(t.StringGrid1, t.StringGrid2, single, 2, r, &exact);
                    if (dist[t.SelectedRow][r] == kInf) {
                        EXPECT_EQ(p.kind, GraphPath::Unreachable);
                        continue;
                    }
                    ASSERT_EQ(p.kind, GraphPath::Found);
                    EXPECT_EQ(p.length, dist[t.SelectedRow][r]);
                    // Column 2 holds the predecessors as text. The path must follow them even
                    // where the distance is "~" and the route came from exact.
                    for (size_t i = 1; i < p.vertices.size(); ++i)
                        EXPECT_EQ(t.StringGrid2.text(2, p.vertices[i]), FormatInt(p.vertices[i - 1]));
                }
                // Without the exact routes a "~" cell tells nothing rather
                // than something false.
                for (int r = 1; r <= n; ++r) {
                    // "~" stands both for no path and for 100000 or more, so neither Found nor
                    // Unreachable could be claimed from the cell alone.
                    if (t.StringGrid2.text(1, r) == "~") {
                        EXPECT_EQ(resultPath(t.StringGrid1, t.StringGrid2, single, 1, r).kind, GraphPath::Broken);
                    }
                }
            }
}

// The arguments are column, first row and end. The first row counts, the end does not, and the end
// is returned when nothing is found, so callers compare the result with it.
TEST(CellStore, NextFilledInColumnSkipsEmptyTiles)
{
    CellStore s;
    s.setText(7, 3, "1");
    s.setText(7, 200, "x");
    s.setText(7, 9999, "~");
    s.setText(8, 5, "2");  // another column
    EXPECT_EQ(s.nextFilledInColumn(7, 0, 10000), 3);
    EXPECT_EQ(s.nextFilledInColumn(7, 4, 10000), 200);
    EXPECT_EQ(s.nextFilledInColumn(7, 201, 10000), 9999);
    EXPECT_EQ(s.nextFilledInColumn(7, 201, 9999), 9999);  // end itself: none
    EXPECT_EQ(s.nextFilledInColumn(6, 0, 10000), 10000);
}

}  // namespace
}  // namespace velorn
