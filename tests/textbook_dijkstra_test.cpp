// Textbook Dijkstra's steps against a plain reading of the algorithm,
// written here as a learner writes it out on paper.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "graph_fixture.h"
#include "search/single_source.h"
#include "search/single_source_steps.h"
#include "search/textbook_dijkstra.h"

namespace velorn {
namespace {

using Edge = test::WideEdge;

DenseWeights graph(int n, const std::vector<Edge>& edges) { return test::denseGraph(n, edges); }

// Every label starts at "infinity", the start's at 0. While some vertex
// that is not settled has a label below infinity, settle the one of
// smallest label (the smaller number on a tie), then for every vertex j
// not settled, in increasing order, joined to it by a weight w > 0: if
// label + w < label(j), label(j) := label + w. One line per lowered label
// ("step,settled,distance,vertex,before,after", before empty for
// infinity), one line "step,settled,distance,,," for a settled vertex that
// lowers none. Infinity is the scan's unreached value, so paths of that
// length or more reach nothing in either.
std::string plainDijkstra(const DenseWeights& g, int start, std::vector<int64_t>* last = nullptr)
{
    const int n = g.size();
    const int64_t infinity = 2147483647;
    std::vector<int64_t> d(static_cast<size_t>(n) + 1, infinity);
    std::vector<bool> settled(static_cast<size_t>(n) + 1, false);
    if (start >= 1 && start <= n) d[start] = 0;
    std::vector<Weight> col(static_cast<size_t>(n));
    std::ostringstream s;
    for (int step = 1;; ++step) {
        int u = 0;
        for (int v = 1; v <= n; ++v)
            if (!settled[v] && d[v] < infinity && (u == 0 || d[v] < d[u])) u = v;
        if (u == 0) break;
        settled[u] = true;
        g.column(u - 1, col.data(), WeightView::Diagonal::Read);
        bool any = false;
        for (int j = 1; j <= n; ++j) {
            const Weight w = col[j - 1];
            if (settled[j] || w <= 0 || d[u] + w >= d[j]) continue;
            s << step << ',' << u << ',' << d[u] << ',' << j << ',';
            if (d[j] < infinity) s << d[j];
            s << ',' << d[u] + w << '\n';
            d[j] = d[u] + w;
            any = true;
        }
        if (!any) s << step << ',' << u << ',' << d[u] << ",,,\n";
    }
    if (last) *last = d;
    return s.str();
}

std::string linesOf(const TextbookSteps& steps)
{
    std::ostringstream s;
    std::vector<VertexLabel> before = steps.labelsAt(0);
    for (int t = 1; t <= steps.settleCount(); ++t) {
        const int u = steps.settled(t);
        const int64_t du = before[u].Distance;
        if (steps.improvementCount(t) == 0) s << t << ',' << u << ',' << du << ",,,\n";
        for (auto* c = steps.improvementsBegin(t); c != steps.improvementsEnd(t); ++c) {
            s << t << ',' << u << ',' << du << ',' << c->vertex << ',';
            if (c->stateBefore != Unreached) s << c->before;
            s << ',' << c->after << '\n';
        }
        before = steps.labelsAt(t);
    }
    return s.str();
}

std::vector<Edge> chain(int n, int64_t w) { return test::chainEdges(n, w); }

struct Case {
    const char* name;
    int n;
    std::vector<Edge> edges;
    int start;
    std::vector<int> order;  // the vertices in the order they are settled
};

class TextbookCases : public ::testing::TestWithParam<Case> {};

TEST_P(TextbookCases, FollowThePlainReading)
{
    const Case& c = GetParam();
    const DenseWeights g = graph(c.n, c.edges);
    std::vector<int64_t> plainEnd;
    const std::string plain = plainDijkstra(g, c.start, &plainEnd);
    const TextbookSteps steps = TextbookSteps::record(g, c.start);
    EXPECT_EQ(linesOf(steps), plain);

    std::vector<int> order;
    for (int t = 1; t <= steps.settleCount(); ++t) order.push_back(steps.settled(t));
    EXPECT_EQ(order, c.order);
    ASSERT_EQ(steps.stepCount(), steps.settleCount() + 2);
    EXPECT_EQ(steps.settled(0), 0);
    EXPECT_EQ(steps.settled(steps.stepCount() - 1), 0);

    // The same distances as the program's scan; the unreached never settled.
    const std::vector<VertexLabel> scan = scanFromStart(g, c.start);
    const std::vector<VertexLabel> end = steps.labelsAt(steps.stepCount() - 1);
    for (int v = 1; v <= c.n; ++v) {
        EXPECT_EQ(end[v].Distance, scan[v].Distance) << v;
        EXPECT_EQ(end[v].Distance, plainEnd[v]) << v;
        EXPECT_EQ(end[v].State, scan[v].Distance == kUnreached ? Unreached : Scanned) << v;
    }
    EXPECT_TRUE(queueOf(end).empty());
}

// 1 reaches 2, 4 and 5 directly, but the chain 1-8-7-6-5-4-2 of weight 1
// edges is cheaper: the scan takes 7 passes and rescans 4, 5, 6 and 7.
std::vector<Edge> lateCheapChain()
{
    return {{1, 2, 8}, {1, 3, 4}, {1, 4, 7}, {1, 5, 9}, {1, 8, 1},
            {8, 7, 1}, {7, 6, 1}, {6, 5, 1}, {5, 4, 1}, {4, 2, 1}};
}

INSTANTIATE_TEST_SUITE_P(
    Graphs, TextbookCases,
    ::testing::Values(
        Case{"TieSettlesTheSmallerNumber", 4, {{1, 2, 1}, {1, 3, 1}, {2, 4, 1}, {3, 4, 1}}, 1, {1, 2, 3, 4}},
        // The scan reaches 4 through 2 first; the textbook through 3.
        Case{"TieWhereTheScanKeepsAnotherPath", 4, {{1, 3, 1}, {1, 2, 2}, {3, 4, 2}, {2, 4, 1}}, 1, {1, 3, 2, 4}},
        Case{"SeparateParts", 5, {{1, 2, 4}, {4, 5, 3}}, 2, {2, 1}},
        Case{"WeightsNearTheCap", 12, chain(12, 9999), 12, {12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
        // 2 at 2^31 - 2; 3 one step on would be 2^31 + 3: as unreached as 4.
        Case{"PathsAsLongAsUnreached", 4, {{1, 2, 2147483646}, {2, 3, 5}, {1, 4, 2147483647}}, 1, {1, 2}},
        Case{"StartWithoutEdges", 4, {{1, 2, 2}, {2, 3, 2}}, 4, {4}},
        Case{"StartBeyondTheCount", 3, {{1, 2, 3}}, 7, {}},
        Case{"NoEdgeBelowOne", 3, {{1, 2, 0}, {1, 3, -4}}, 1, {1}},
        Case{"LateCheapChain", 8, lateCheapChain(), 1, {1, 8, 7, 6, 3, 5, 4, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextbookDijkstra, LateCheapChainTrace)
{
    const DenseWeights g = graph(8, lateCheapChain());
    EXPECT_EQ(linesOf(TextbookSteps::record(g, 1)),
              "1,1,0,2,,8\n1,1,0,3,,4\n1,1,0,4,,7\n1,1,0,5,,9\n1,1,0,8,,1\n"
              "2,8,1,7,,2\n3,7,2,6,,3\n4,6,3,5,9,4\n5,3,4,,,\n6,5,4,4,7,5\n7,4,5,2,8,6\n8,2,6,,,\n");
    // The scan needs more than one pass and scans the chain's vertices again.
    const SingleSourceSteps scan = SingleSourceSteps::record(g, 1);
    EXPECT_EQ(scan.passCount(), 7);
    EXPECT_EQ(scan.stepCount() - 2, 13);
}

TEST(TextbookDijkstra, QueueListsByLabelThenNumber)
{
    std::vector<VertexLabel> labels(7);
    labels[1] = {0, 0, Scanned};
    labels[2] = {1, 5, Pending};
    labels[3] = {1, 2, Pending};
    labels[5] = {1, 2, Pending};
    labels[6] = {3, 4, Pending};
    EXPECT_EQ(queueOf(labels), (std::vector<int32_t>{3, 5, 6, 2}));
}

// Every step a window shows, on graphs long enough to pass the label
// checkpoints (the last step on one of them too), for both recorders.
TEST(TextbookDijkstra, EveryStepReplays)
{
    std::mt19937 rng(11);
    for (int round = 0; round < 120; ++round) {
        const int n = round < 4 ? 63 + round : 1 + static_cast<int>(rng() % 150);
        DenseWeights g(n);
        if (round < 4) {
            // Chains whose last step falls on and around a checkpoint.
            for (int k = 0; k + 1 < n; ++k) g.at(k, k + 1) = g.at(k + 1, k) = 3;
        } else {
            for (int i = 0; i < n; ++i)
                for (int j = i + 1; j < n; ++j)
                    if (rng() % 5 == 0) g.at(i, j) = g.at(j, i) = 1 + static_cast<int>(rng() % 20);
        }
        const int start = round < 4 ? 1 : 1 + static_cast<int>(rng() % n);
        const TextbookSteps steps = TextbookSteps::record(g, start);
        ASSERT_EQ(linesOf(steps), plainDijkstra(g, start)) << round;
        std::vector<VertexLabel> l = steps.labelsAt(0);
        for (int t = 1; t < steps.stepCount(); ++t) {
            for (auto* c = steps.improvementsBegin(t); c != steps.improvementsEnd(t); ++c) {
                ASSERT_EQ(l[c->vertex].Distance, c->before);
                l[c->vertex] = {steps.settled(t), c->after, Pending};
            }
            if (steps.settled(t)) l[steps.settled(t)].State = Scanned;
            const std::vector<VertexLabel> at = steps.labelsAt(t);
            for (int v = 1; v <= n; ++v)
                ASSERT_TRUE(at[v].Distance == l[v].Distance && at[v].From == l[v].From && at[v].State == l[v].State)
                    << "round " << round << " step " << t << " vertex " << v;
        }
        const SingleSourceSteps scan = SingleSourceSteps::record(g, start);
        const std::vector<VertexLabel> end = scan.labelsAt(scan.stepCount() - 1);
        for (int v = 1; v <= n; ++v) ASSERT_EQ(end[v].Distance, l[v].Distance) << round << ' ' << v;
    }
}

}  // namespace
}  // namespace velorn
