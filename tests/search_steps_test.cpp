// The steps of both searches against a plain reading of their rules,
// written here as a learner would write them out.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "search/all_pairs.h"
#include "search/all_pairs_steps.h"
#include "graph_fixture.h"
#include "search/single_source.h"
#include "search/single_source_steps.h"

namespace velorn {
namespace {

using Edge = test::WideEdge;

DenseWeights graph(int n, const std::vector<Edge>& edges) { return test::denseGraph(n, edges); }

// The all-pairs rule: start from the weights, 0 on the diagonal, 100000
// for no edge; for each pivot k, each i, each j, d(i, j) := min(d(i, j),
// d(i, k) + d(k, j)). One line per value that went down.
std::string plainAllPairs(const DenseWeights& g, std::vector<int64_t>* last = nullptr)
{
    // The matrix is stored flat, with d(i, j) at i * n + j, counted from 0 here but written out as
    // numbers from 1.
    const int n = g.size();
    std::vector<int64_t> d(static_cast<size_t>(n * n));
    std::vector<Weight> col(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        g.column(i, col.data(), WeightView::Diagonal::Skip);
        // The diagonal is decided before col[j] is looked at, so whatever column() leaves there
        // under Skip has no effect. With positive weights the 100000 of a missing edge can never
        // lower anything, since 100000 plus a weight is not below 100000.
        for (int j = 0; j < n; ++j) d[i * n + j] = i == j ? 0 : col[j] == kNoEdge ? 100000 : col[j];
    }
    std::ostringstream s;
    // The pivot must be the outermost loop, because d(i, k) and d(k, j) already have to include
    // all earlier pivots. Updating in place works: with positive weights and d(k, k) = 0, row k
    // and column k do not change during pivot k.
    for (int k = 0; k < n; ++k)
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                if (d[i * n + k] + d[k * n + j] < d[i * n + j]) {
                    // The line goes out before the assignment, as it needs the old value. For the
                    // path 1-2 (4), 2-3 (5), pivot 2 writes 2,1,3,100000,9.
                    s << k + 1 << ',' << i + 1 << ',' << j + 1 << ',' << d[i * n + j] << ','
                      << d[i * n + k] + d[k * n + j] << '\n';
                    d[i * n + j] = d[i * n + k] + d[k * n + j];
                }
    if (last) *last = d;
    return s.str();
}

// The single-source rule: passes over the vertices in index order; a
// pending vertex is scanned: every edge of weight w > 0 with w + d(i) <
// d(j) improves j, which becomes pending; then i is scanned. Passes repeat
// until one scans nothing. One line per improvement, one per scan that
// improves nothing.
std::string plainSingleSource(const DenseWeights& g, int start)
{
    const int n = g.size();
    // Slot 0 is unused so that vertex numbers index directly. 2147483647 stands for unreached, and
    // the 64-bit type lets a weight be added to a label close to it without wrapping.
    std::vector<int64_t> d(static_cast<size_t>(n) + 1, 2147483647);
    // 1 is unreached, 2 pending and 3 scanned; a pass stops only at a vertex in state 2.
    std::vector<int> state(static_cast<size_t>(n) + 1, 1);
    // A start outside 1..n leaves nothing pending, so the first pass scans nothing and the text
    // comes out empty.
    if (start >= 1 && start <= n) d[start] = 0, state[start] = 2;
    std::vector<Weight> col(static_cast<size_t>(n));
    std::ostringstream s;
    for (int pass = 1, any = 1; any; ++pass) {
        any = 0;
        for (int i = 1; i <= n; ++i) {
            if (state[i] != 2) continue;
            any = 1;
            g.column(i - 1, col.data(), WeightView::Diagonal::Read);
            int improved = 0;
            for (int j = 1; j <= n; ++j) {
                const Weight w = col[j - 1];
                if (w > 0 && w + d[i] < d[j]) {
                    s << pass << ',' << i << ',' << j << ',';
                    if (state[j] != 1) s << d[j];
                    s << ',' << w + d[i] << '\n';
                    // An already scanned vertex becomes pending again here. If j is greater than
                    // i, the running pass still gets to it; otherwise it waits for the next one.
                    // With edges 1-2 (5), 1-3 (1), 3-2 (1), scanning 3 lowers 2 from 5 to 2, and 2
                    // is scanned again in pass 2.
                    d[j] = w + d[i], state[j] = 2, ++improved;
                }
            }
            if (!improved) s << pass << ',' << i << ",,,\n";
            // Setting this after the loop loses no pending mark: an edge of positive weight cannot
            // bring i below its own label, so i is not improved by its own scan.
            state[i] = 3;
        }
    }
    return s.str();
}

std::string linesOf(const AllPairsSteps& steps)
{
    std::ostringstream s;
    for (int k = 1; k < steps.stepCount(); ++k)
        for (auto* c = steps.improvementsBegin(k); c != steps.improvementsEnd(k); ++c)
            s << k << ',' << c->i << ',' << c->j << ',' << c->before << ',' << c->after << '\n';
    return s.str();
}

std::string linesOf(const SingleSourceSteps& steps)
{
    std::ostringstream s;
    for (int t = 1; t < steps.stepCount(); ++t) {
        const auto& st = steps.step(t);
        if (st.scanned == 0) continue;  // the last pass
        if (steps.improvementCount(t) == 0) s << st.pass << ',' << st.scanned << ",,,\n";
        for (auto* c = steps.improvementsBegin(t); c != steps.improvementsEnd(t); ++c) {
            s << st.pass << ',' << st.scanned << ',' << c->vertex << ',';
            // Matches the plain reading, which leaves the old distance blank for a vertex not
            // reached before.
            if (c->stateBefore != Unreached) s << c->before;
            s << ',' << c->after << '\n';
        }
    }
    return s.str();
}

std::vector<Edge> chain(int n, int64_t w) { return test::chainEdges(n, w); }

// Vertices and start are numbered from 1, and start may lie beyond n. The name becomes the test's
// suffix, for which googletest takes only letters, digits and underscores.
struct Case {
    const char* name;
    int n;
    std::vector<Edge> edges;
    int start;
};

class StepsCases : public ::testing::TestWithParam<Case> {};

TEST_P(StepsCases, FollowThePlainRules)
{
    const Case& c = GetParam();
    const DenseWeights g = graph(c.n, c.edges);

    std::vector<int64_t> last;
    const std::string plain = plainAllPairs(g, &last);
    const AllPairsSteps floyd = AllPairsSteps::record(g);
    EXPECT_EQ(linesOf(floyd), plain);
    // The last step is the search's own result.
    const AllPairsResult result = allPairs(g);
    const std::vector<int32_t> m = floyd.matrixAt(c.n);
    std::vector<int32_t> row(static_cast<size_t>(c.n));
    for (int i = 0; i < c.n; ++i) {
        result.row(i, row.data());
        for (int j = 0; j < c.n; ++j) {
            // The recorded matrix is capped at kNoPath before it meets the search's row; the check
            // after it compares the uncapped values with the plain matrix.
            EXPECT_EQ(std::min<int32_t>(m[i * c.n + j], kNoPath), row[j]) << i << ' ' << j;
            EXPECT_EQ(m[i * c.n + j], last[i * c.n + j]);
        }
    }

    EXPECT_EQ(linesOf(SingleSourceSteps::record(g, c.start)), plainSingleSource(g, c.start));
    const SingleSourceSteps dijkstra = SingleSourceSteps::record(g, c.start);
    const std::vector<VertexLabel> labels = scanFromStart(g, c.start);
    const std::vector<VertexLabel> end = dijkstra.labelsAt(dijkstra.stepCount() - 1);
    for (int k = 1; k <= c.n; ++k) {
        EXPECT_EQ(end[k].Distance, labels[k].Distance) << k;
        EXPECT_EQ(end[k].From, labels[k].From) << k;
        EXPECT_EQ(end[k].State, labels[k].State) << k;
    }
}

// In TieWithinOnePass vertex 4 keeps 2 as its predecessor, since 3 offers the same 1 + 1 = 2 and
// only a smaller sum improves. In WeightsNearTheCap the ends are 11 * 9999 = 109989 apart, more
// than the 100000 of a missing edge, so the all-pairs rule never joins them, while the
// single-source rule has no such limit.
INSTANTIATE_TEST_SUITE_P(
    Graphs, StepsCases,
    ::testing::Values(Case{"TieWithinOnePass", 4, {{1, 2, 1}, {1, 3, 1}, {2, 4, 1}, {3, 4, 1}}, 1},
                      Case{"TieAcrossPasses", 4, {{1, 3, 1}, {3, 2, 1}, {3, 4, 2}, {2, 4, 1}}, 1},
                      Case{"Rescan", 4, {{1, 2, 5}, {1, 3, 1}, {3, 2, 1}, {2, 4, 1}}, 1},
                      Case{"SeparateParts", 5, {{1, 2, 4}, {4, 5, 3}}, 2},
                      Case{"WeightsNearTheCap", 12, chain(12, 9999), 12},
                      Case{"StartWithoutEdges", 4, {{1, 2, 2}, {2, 3, 2}}, 4},
                      Case{"StartBeyondTheCount", 3, {{1, 2, 3}}, 7},
                      Case{"NoEdges", 3, {}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SearchSteps, KnownTraces)
{
    // 1-2 (4), 2-3 (5): through pivot 2 the ends meet at 9.
    const DenseWeights path = graph(3, {{1, 2, 4}, {2, 3, 5}});
    EXPECT_EQ(linesOf(AllPairsSteps::record(path)), "2,1,3,100000,9\n2,3,1,100000,9\n");
    // From 1: pass 1 scans 1 (2 gets 4), then 2 (3 gets 9), then 3 (nothing);
    // pass 2 finds nothing.
    const SingleSourceSteps s = SingleSourceSteps::record(path, 1);
    EXPECT_EQ(linesOf(s), "1,1,2,,4\n1,2,3,,9\n1,3,,,\n");
    EXPECT_EQ(s.passCount(), 2);
    ASSERT_EQ(s.stepCount(), 5);  // the start, three scans, the last pass
    EXPECT_EQ(s.step(4).pass, 2);
    EXPECT_EQ(s.step(4).scanned, 0);
}

// Every step a window can show, against the rule stopped after that step.
TEST(SearchSteps, EveryStepReplaysOnRandomGraphs)
{
    std::mt19937 rng(7);
    for (int round = 0; round < 200; ++round) {
        const int n = 1 + static_cast<int>(rng() % 20);
        DenseWeights g(n);
        // Weights up to 60000 let two edges add up to more than the 100000 of a missing edge;
        // weights up to 10 make ties likely.
        const int heavy = round % 3 == 0 ? 60000 : 10;
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j)
                if (rng() % 3 == 0) g.at(i, j) = g.at(j, i) = 1 + static_cast<int>(rng() % heavy);
        const AllPairsSteps floyd = AllPairsSteps::record(g);
        // Replays the record on a separate matrix. Checking each old value against the running
        // one, then the whole matrix after each pivot, shows a wrong improvement at the step where
        // it happens.
        std::vector<int32_t> d = floyd.matrixAt(0);
        for (int k = 1; k <= n; ++k) {
            for (auto* c = floyd.improvementsBegin(k); c != floyd.improvementsEnd(k); ++c) {
                ASSERT_EQ(d[(c->i - 1) * n + c->j - 1], c->before);
                d[(c->i - 1) * n + c->j - 1] = c->after;
            }
            ASSERT_EQ(floyd.matrixAt(k), d) << "round " << round << " pivot " << k;
        }
        const int start = 1 + static_cast<int>(rng() % n);
        EXPECT_EQ(linesOf(SingleSourceSteps::record(g, start)), plainSingleSource(g, start)) << round;
        const SingleSourceSteps steps = SingleSourceSteps::record(g, start);
        std::vector<VertexLabel> l = steps.labelsAt(0);
        for (int t = 1; t < steps.stepCount(); ++t) {
            for (auto* c = steps.improvementsBegin(t); c != steps.improvementsEnd(t); ++c)
                l[c->vertex] = {steps.step(t).scanned, c->after, Pending};
            // The last pass scans nothing and has scanned 0, so there is no vertex to mark.
            if (steps.step(t).scanned) l[steps.step(t).scanned].State = Scanned;
            const std::vector<VertexLabel> at = steps.labelsAt(t);
            for (int v = 1; v <= n; ++v)
                ASSERT_TRUE(at[v].Distance == l[v].Distance && at[v].From == l[v].From && at[v].State == l[v].State)
                    << "round " << round << " step " << t << " vertex " << v;
        }
    }
}

}  // namespace
}  // namespace velorn
