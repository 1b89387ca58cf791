/*
 * Runs the single-source search on text tables: a test fills StringGrid1 with weights, passes the
 * vertex count as text and reads distances and predecessors back from StringGrid2, with
 * SelectedRow as the start. Fixed graphs cover ties, rescans and the distance limit; further tests
 * cover odd weights, texts that do not convert and a cancelled search. The relax kernel is held
 * against a plain loop, and whole tables against a slow reference on random input. Cells are
 * addressed by column, then row, and the column belongs to the vertex being scanned.
 */
#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "derived/search_commands.h"
#include "graph_fixture.h"
#include "literal_searches.h"

namespace velorn {
namespace {

using test::Edge;

struct Case {
    const char* name;
    int n;
    std::vector<Edge> edges;
    int start;
    // One distance/predecessor pair per vertex, in order of number; ~ stands where no distance is
    // shown, and predecessor 0 means none.
    const char* rows;
};

class SingleSourceCases : public ::testing::TestWithParam<Case> {};

TEST_P(SingleSourceCases, DistancesAndPredecessors)
{
    const Case& c = GetParam();
    MatrixTables t;
    test::setGraph(t, c.n, {});
    for (const Edge& e : c.edges) {
        t.StringGrid1.setText(e.a, e.b, FormatInt(e.w));
        t.StringGrid1.setText(e.b, e.a, FormatInt(e.w));
    }
    t.SelectedRow = c.start;
    runSingleSource(t, FormatInt(c.n));
    EXPECT_EQ(test::singleSourceRows(t, c.n), c.rows);
}

std::vector<Edge> chain(int n, int w)
{
    std::vector<Edge> e;
    for (int k = 1; k < n; ++k) e.push_back({k, k + 1, w});
    return e;
}

// In DistanceLimit ten edges give 99990, which is still shown, while vertex 12 would be at 11 *
// 9999 = 109989 and reads ~ but keeps its predecessor 11. An unreached vertex reads ~/0 instead.
// In TieAcrossPasses vertex 4 keeps 3, because 2 offers the same 2 + 1 = 3 only later.
INSTANTIATE_TEST_SUITE_P(
    Graphs, SingleSourceCases,
    ::testing::Values(
        Case{"PathWithIsolatedVertex", 4, {{1, 2, 4}, {2, 3, 5}}, 1, "0/0 4/1 9/2 ~/0"},
        Case{"TieWithinOnePass", 4, {{1, 2, 1}, {1, 3, 1}, {2, 4, 1}, {3, 4, 1}}, 1, "0/0 1/1 1/1 2/2"},
        Case{"TieAcrossPasses", 4, {{1, 3, 1}, {3, 2, 1}, {3, 4, 2}, {2, 4, 1}}, 1, "0/0 2/3 1/1 3/3"},
        Case{"Rescan", 4, {{1, 2, 5}, {1, 3, 1}, {3, 2, 1}, {2, 4, 1}}, 1, "0/0 2/3 1/1 3/2"},
        Case{"DistanceLimit", 12, chain(12, 9999), 1,
             "0/0 9999/1 19998/2 29997/3 39996/4 49995/5 59994/6 69993/7 79992/8 89991/9 99990/10 ~/11"},
        Case{"DistanceLimitFromTheFarEnd", 12, chain(12, 9999), 12,
             "~/2 99990/3 89991/4 79992/5 69993/6 59994/7 49995/8 39996/9 29997/10 19998/11 9999/12 0/0"},
        Case{"StartInTheMiddle", 3, {{1, 2, 3}, {2, 3, 4}}, 2, "3/2 0/0 4/2"},
        Case{"StartBeyondTheCount", 3, {{1, 2, 3}}, 7, "~/0 ~/0 ~/0"},
        Case{"TwoVerticesNoEdge", 2, {}, 2, "~/0 0/0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SingleSource, LeavesTheInputAsItWas)
{
    MatrixTables t;
    test::setGraph(t, 5, {{1, 2, 4}, {2, 3, 5}});
    // "05" would turn into "5" if the run wrote converted numbers back into the input, and the
    // snapshot would then differ.
    t.StringGrid1.setText(4, 5, "05");
    t.StringGrid1.setText(5, 4, "05");
    const std::string before = test::snapshot(t.StringGrid1, 6);
    runSingleSource(t, "5");
    EXPECT_EQ(test::snapshot(t.StringGrid1, 6), before);
    EXPECT_EQ(t.StringGrid2.text(1, 5), "~");
}

TEST(SingleSource, EmptiesTheResultTableFirstAndReportsABadCount)
{
    MatrixTables t;
    test::setGraph(t, 5, {{1, 2, 4}});
    t.StringGrid2.setText(3, 3, "old");
    // This cell lies outside the area that is emptied and has to survive the failed run, unlike
    // the one at 3, 3.
    t.StringGrid2.setText(9, 9, "beyond");
    try {
        runSingleSource(t, "");
        FAIL();
    } catch (const ConversionError& e) {
        EXPECT_STREQ(e.what(), "'' is not a valid integer value");
    }
    EXPECT_EQ(t.StringGrid2.text(3, 3), "");
    EXPECT_EQ(t.StringGrid2.text(9, 9), "beyond");
    EXPECT_EQ(t.StringGrid2.text(1, 0), "1");
}

TEST(SingleSource, NonPositiveCountWritesNothing)
{
    MatrixTables t;
    test::setGraph(t, 3, {{1, 2, 4}});
    runSingleSource(t, "0");
    runSingleSource(t, "-3");
    EXPECT_EQ(t.StringGrid2.text(1, 1), "");
}

// A text that does not convert ends the click only when its column's
// vertex is scanned; placeholders never outlive the click.
TEST(SingleSource, BadTextFailsOnlyWhenItsColumnIsScanned)
{
    MatrixTables t;
    test::setGraph(t, 4, {{1, 2, 4}});
    t.StringGrid1.setText(3, 4, "zz");  // column 3: vertex 3 is unreachable
    runSingleSource(t, "4");
    EXPECT_EQ(test::singleSourceRows(t, 4), "0/0 4/1 ~/0 ~/0");

    t.StringGrid1.setText(2, 4, "q");  // column 2: reached
    t.StringGrid1.setText(4, 4, "0");  // a stray "0" goes too, as after a success
    try {
        runSingleSource(t, "4");
        FAIL();
    } catch (const ConversionError& e) {
        EXPECT_STREQ(e.what(), "'q' is not a valid integer value");
    }
    // The first run wrote its results here, so an empty cell shows that the failed run cleared
    // them and wrote none of its own.
    EXPECT_EQ(t.StringGrid2.text(1, 1), "");
    for (int c = 1; c <= 4; ++c)
        for (int r = 1; r <= 4; ++r) EXPECT_NE(t.StringGrid1.text(c, r), "0") << c << "," << r;
    EXPECT_EQ(t.StringGrid1.text(1, 3), "");
    EXPECT_EQ(t.StringGrid1.text(2, 4), "q");
}

TEST(SingleSource, OddWeightsCountAsTheirValue)
{
    MatrixTables t;
    test::setGraph(t, 3, {});
    // The dollar sign marks a hexadecimal number, so this weight is 10.
    t.StringGrid1.setText(1, 2, "$A");
    t.StringGrid1.setText(2, 3, "-4");          // no edge
    // 0 + 2147483646 still improves vertex 3, which gets predecessor 1 although its distance is
    // past the limit and reads ~. Scanning 3 then adds 2147483647 for vertex 2, which makes
    // 4294967293 and would wrap in 32 bits.
    t.StringGrid1.setText(1, 3, "2147483646");  // one below "unreached"
    t.StringGrid1.setText(3, 2, "2147483647");  // needs a 64-bit sum
    runSingleSource(t, "3");
    EXPECT_EQ(test::singleSourceRows(t, 3), "0/0 10/1 ~/1");
    t.StringGrid1.setText(1, 3, "2147483647");  // not below "unreached": no path
    runSingleSource(t, "3");
    EXPECT_EQ(test::singleSourceRows(t, 3), "0/0 10/1 ~/0");
}

// The relax kernel on every vector path against its plain loop, around
// the lane counts; weights of 0 or less are no edge, and the largest
// weights must not overflow.
TEST(SingleSource, RelaxKernelMatchesPlainLoop)
{
    std::mt19937 rng(3);
    for (const Isa isa : {Isa::Plain, Isa::Avx2, Isa::Avx512}) {
        if (!isaSupported(isa)) continue;
        for (int n = 1; n <= 70; ++n)
            for (int round = 0; round < 2; ++round) {
                std::vector<int32_t> w(static_cast<size_t>(n));
                std::vector<int64_t> dist(w.size());
                for (int j = 0; j < n; ++j) {
                    const unsigned pick = rng() % 8;
                    // A quarter of the weights are extremes on average; the others run from -2 to
                    // 9, so both sides of the border between no edge and an edge come up.
                    w[static_cast<size_t>(j)] = pick == 0   ? INT32_MAX
                                                : pick == 1 ? INT32_MIN
                                                            : static_cast<int32_t>(rng() % 12) - 2;
                    dist[static_cast<size_t>(j)] = rng() % 5 == 0 ? kUnreached : static_cast<int64_t>(rng() % 30);
                }
                std::vector<int64_t> dist2 = dist;
                // 9 is neither of the numbers passed to the kernel below, so an entry that was
                // written can be told from one left alone.
                std::vector<int32_t> from(w.size(), 9), from2 = from;
                std::vector<uint8_t> state(w.size(), Scanned), state2 = state;
                relaxFromVertex(w.data(), n, 7, 4, dist.data(), from.data(), state.data(), isa);
                relaxFromVertexPlain(w.data(), n, 7, 4, dist2.data(), from2.data(), state2.data());
                ASSERT_EQ(dist, dist2) << isaName(isa) << " n " << n;
                ASSERT_EQ(from, from2) << isaName(isa) << " n " << n;
                ASSERT_EQ(state, state2) << isaName(isa) << " n " << n;
            }
    }
}

TEST(SingleSource, CancelWritesNothing)
{
    MatrixTables t;
    test::setGraph(t, 300, {{1, 2, 4}});
    for (int k = 2; k < 300; ++k) {
        t.StringGrid1.setText(k, k + 1, "1");
        t.StringGrid1.setText(k + 1, k, "1");
    }
    t.StringGrid2.setText(1, 1, "kept");
    SearchControl control;
    // The flag is set before the call, so the outcome does not depend on timing.
    control.cancel = true;
    EXPECT_THROW(computeSingleSource(t, "300", &control), Cancelled);
    EXPECT_EQ(t.StringGrid2.text(1, 1), "kept");
}

// The fast scan against the text-by-text reference on many small tables.
TEST(SingleSource, MatchesTheCellByCellReference)
{
    std::mt19937 rng(77);
    for (int round = 0; round < 600; ++round) {
        const int n = static_cast<int>(rng() % 12) + 1;
        const bool odd = round % 3 == 0, failing = round % 7 == 0;
        MatrixTables fast, slow;
        // The copy is taken before the first block draws from rng, so both tables are filled from
        // the same numbers.
        std::mt19937 copy = rng;
        test::randomBlock(fast, n, rng, odd, failing);
        test::randomBlock(slow, n, copy, odd, failing);
        // The start goes up to n + 2, so some rounds begin beyond the count.
        fast.SelectedRow = slow.SelectedRow = static_cast<int>(rng() % (n + 2)) + 1;
        const std::string fastError = test::conversionErrorOf([&] { runSingleSource(fast, FormatInt(n)); });
        const std::string slowError = test::conversionErrorOf([&] { literal::singleSource(slow, FormatInt(n)); });
        ASSERT_EQ(fastError, slowError) << "round " << round;
        // The conversion errors were caught above, so the tables that a failed run leaves behind
        // are compared as well.
        ASSERT_EQ(test::snapshot(fast, 14), test::snapshot(slow, 14)) << "round " << round;
    }
}

}  // namespace
}  // namespace velorn
