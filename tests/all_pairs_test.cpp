/*
 * Checks the all-pairs search through the tables, where counts and weights are texts, and on plain
 * weights behind a WeightView. Small hand-made graphs pin down what is written and what must stay.
 * Random blocks then go through both runAllPairs and a reference search, which must agree on
 * errors and cells. The last test records column reads to show how far a search goes.
 */
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <vector>

#include "derived/search_commands.h"
#include "graph_fixture.h"
#include "literal_searches.h"
#include "search/all_pairs.h"
#include "search/single_source.h"
#include "search/weight_view.h"

namespace velorn {
namespace {

TEST(AllPairs, PathWithIsolatedVertex)
{
    MatrixTables t;
    test::setGraph(t, 4, {{1, 2, 4}, {2, 3, 5}});
    runAllPairs(t, "4");
    EXPECT_EQ(test::allPairsRows(t, 4), "0 4 9 ~ / 4 0 5 ~ / 9 5 0 ~ / ~ ~ ~ 0");
    // The second run starts with a filled result table and must give the same rows, so old results
    // may not leak in.
    runAllPairs(t, "4");
    EXPECT_EQ(test::allPairsRows(t, 4), "0 4 9 ~ / 4 0 5 ~ / 9 5 0 ~ / ~ ~ ~ 0");
}

TEST(AllPairs, LongPathsShowAsNoPath)
{
    MatrixTables t;
    test::setGraph(t, 12, {});
    for (int k = 1; k < 12; ++k) {
        t.StringGrid1.setText(k, k + 1, "9999");
        t.StringGrid1.setText(k + 1, k, "9999");
    }
    // Vertices 1 and 11 are ten edges apart, 10 * 9999 = 99990, which still shows; vertex 12 is
    // one edge further, 109989, and shows as no path.
    runAllPairs(t, "12");
    EXPECT_EQ(t.StringGrid2.text(1, 11), "99990");
    EXPECT_EQ(t.StringGrid2.text(1, 12), "~");
    EXPECT_EQ(t.StringGrid2.text(12, 1), "~");
    EXPECT_EQ(t.StringGrid2.text(12, 12), "0");
}

TEST(AllPairs, OddTextsAndUntouchedCells)
{
    MatrixTables t;
    test::setGraph(t, 3, {});
    t.StringGrid1.setText(1, 2, "05");
    t.StringGrid1.setText(2, 1, "05");
    t.StringGrid1.setText(2, 2, "junk");  // the diagonal is replaced, never read
    // Index 4 is outside the 1 .. 3 block, so both cells must survive the run.
    t.StringGrid2.setText(4, 4, "kept");
    t.StringGrid2.setText(1, 4, "kept");
    runAllPairs(t, "3");
    EXPECT_EQ(test::allPairsRows(t, 3), "0 5 ~ / 5 0 ~ / ~ ~ 0");
    EXPECT_EQ(t.StringGrid2.text(4, 4), "kept");
    EXPECT_EQ(t.StringGrid2.text(1, 4), "kept");
    EXPECT_EQ(t.StringGrid1.text(1, 2), "05");
}

TEST(AllPairs, BadCountChangesNothing)
{
    MatrixTables t;
    test::setGraph(t, 3, {{1, 2, 1}});
    t.StringGrid2.setText(1, 1, "old");
    EXPECT_THROW(runAllPairs(t, ""), ConversionError);
    EXPECT_THROW(runAllPairs(t, "-"), ConversionError);
    // Unlike the two texts above, "0" must not throw, and the old cell must still be there.
    runAllPairs(t, "0");
    EXPECT_EQ(t.StringGrid2.text(1, 1), "old");
}

TEST(AllPairs, CancelWritesNothing)
{
    MatrixTables t;
    test::setGraph(t, 300, {{1, 2, 4}});
    t.StringGrid2.setText(1, 1, "kept");
    SearchControl control;
    // Set before the start, so the cancel does not depend on timing.
    control.cancel = true;
    EXPECT_THROW(computeAllPairs(t, "300", &control), Cancelled);
    EXPECT_EQ(t.StringGrid2.text(1, 1), "kept");
}

// The fast path against the text-by-text reference, including texts that
// fail (partial writes must match) and negative weights (order matters).
TEST(AllPairs, MatchesTheCellByCellReference)
{
    std::mt19937 rng(4242);
    for (int round = 0; round < 500; ++round) {
        const int n = static_cast<int>(rng() % 11) + 1;
        // Round 3 sets odd alone, round 5 failing alone, round 15 both.
        const bool odd = round % 3 == 0, failing = round % 5 == 0;
        MatrixTables fast, slow;
        // Copied before randomBlock advances rng, so both tables draw from the same random
        // sequence.
        std::mt19937 copy = rng;
        test::randomBlock(fast, n, rng, odd, failing);
        test::randomBlock(slow, n, copy, odd, failing);
        fast.StringGrid2.setText(2, 3, "prior");
        slow.StringGrid2.setText(2, 3, "prior");
        const std::string fastError = test::conversionErrorOf([&] { runAllPairs(fast, FormatInt(n)); });
        const std::string slowError = test::conversionErrorOf([&] { literal::allPairs(slow, FormatInt(n)); });
        ASSERT_EQ(fastError, slowError) << "round " << round;
        ASSERT_EQ(test::snapshot(fast, 13), test::snapshot(slow, 13)) << "round " << round;
    }
}

// The searches on plain weights: which columns each reads, and when a read
// that throws ends it. Vertex 3 (index 2) cannot be read at all.
TEST(SearchesOnPlainWeights, ReadOnlyWhatTheyNeed)
{
    struct Unreadable final : WeightView {
        DenseWeights w{4};
        mutable std::vector<int> reads;
        int32_t size() const override { return w.size(); }
        void column(int32_t i, Weight* out, Diagonal diagonal) const override
        {
            // Logged before the throw, so a failed read is in the list too.
            reads.push_back(i);
            if (i == 2) throw std::runtime_error("column 3");
            w.column(i, out, diagonal);
        }
    } g;
    g.w.at(0, 1) = g.w.at(1, 0) = 5;  // 1 - 2, and 3 - 4 with a bad column 3
    g.w.at(2, 3) = g.w.at(3, 2) = 1;
    g.w.at(1, 1) = -7;                // a diagonal the all-pairs search never uses
    // From vertex 1 only vertex 2 can be reached, so index 2 is not read and nothing throws.
    const std::vector<VertexLabel> labels = scanFromStart(g, 1);
    EXPECT_EQ(g.reads, (std::vector<int>{0, 1}));
    EXPECT_EQ(labels[2].Distance, 5);
    EXPECT_EQ(labels[2].From, 1);
    EXPECT_EQ(labels[4].Distance, kUnreached);
    g.reads.clear();
    // Vertex 4 leads to vertex 3 over weight 1, so index 3 is read first and then index 2 throws.
    EXPECT_THROW(scanFromStart(g, 4), std::runtime_error);
    EXPECT_EQ(g.reads, (std::vector<int>{3, 2}));
    EXPECT_THROW(allPairs(g), std::runtime_error);

    g.w.at(2, 3) = g.w.at(3, 2) = kNoEdge;
    struct Readable final : WeightView {
        const DenseWeights& w;
        explicit Readable(const DenseWeights& w) : w(w) {}
        int32_t size() const override { return w.size(); }
        void column(int32_t i, Weight* out, Diagonal diagonal) const override { w.column(i, out, diagonal); }
    };
    const AllPairsResult d = allPairs(Readable(g.w));
    std::vector<int32_t> row(4);
    // Row 1 is vertex 2: 5 to vertex 1, 0 to itself despite the -7 stored there, no path to the
    // others.
    d.row(1, row.data());
    EXPECT_EQ(row, (std::vector<int32_t>{5, 0, kNoPath, kNoPath}));
}

}  // namespace
}  // namespace velorn
