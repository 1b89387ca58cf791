// The steps window's recording: the last search run again on the weights,
// up to the vertex limit, and a typed reason where nothing is recorded.
#include <gtest/gtest.h>

#include <string>

#include "derived/steps_recording.h"
#include "document/matrix_tables.h"
#include "text/int_text.h"

namespace velorn {
namespace {

// n vertices on a chain 1 - 2 - ... - n, each edge 3.
struct Chain {
    MatrixTables t;
    explicit Chain(int n)
    {
        startUp(t);
        applyVertexCount(t, FormatInt(n));
        for (int k = 1; k < n; ++k) {
            t.StringGrid1.setText(k, k + 1, "3");
            t.StringGrid1.setText(k + 1, k, "3");
        }
    }
    StepsRecording record(ResultOrigin origin, bool stale = false) const
    {
        return recordSteps(origin, stale, t.StringGrid1, t.names());
    }
};

TEST(StepsRecording, RecordsBothSearchesUpToTheLimit)
{
    Chain g(kMostStepsVertices);
    g.t.setNames(VertexNames({"Depot"}));
    const StepsRecording floid = g.record({ResultOrigin::AllPairs, kMostStepsVertices, 0});
    ASSERT_EQ(floid.outcome, StepsRecording::Recorded);
    ASSERT_TRUE(floid.steps && floid.steps->floyd && !floid.steps->scan);
    EXPECT_EQ(floid.steps->count(), kMostStepsVertices + 1);
    // Pivot 2 joins 1 and 3 through it.
    EXPECT_EQ(floid.steps->floyd->improvementsBegin(2)->before, 100000);
    EXPECT_EQ(floid.steps->floyd->improvementsBegin(2)->after, 6);

    const StepsRecording scan = g.record({ResultOrigin::SingleSource, kMostStepsVertices, 5});
    ASSERT_EQ(scan.outcome, StepsRecording::Recorded);
    ASSERT_TRUE(scan.steps && scan.steps->scan && !scan.steps->floyd);
    EXPECT_EQ(scan.steps->scan->start(), 5);
    // Textbook Dijkstra beside it, from the same start: every vertex of the
    // chain settled once, between the start and the empty queue.
    ASSERT_TRUE(scan.steps->textbook);
    EXPECT_EQ(scan.steps->textbook->start(), 5);
    EXPECT_EQ(scan.steps->count(StepsMode::Textbook), kMostStepsVertices + 2);
    EXPECT_EQ(scan.steps->count(StepsMode::Scan), scan.steps->scan->stepCount());
    EXPECT_FALSE(floid.steps->textbook);
    // The names the search ran with stay with its steps.
    g.t.setNames(VertexNames({"Harbour"}));
    EXPECT_EQ(scan.steps->names.label(1), "Depot");
}

TEST(StepsRecording, SaysWhyNothingIsRecorded)
{
    Chain g(4);
    const struct {
        ResultOrigin origin;
        bool stale;
        StepsRecording::Outcome outcome;
    } cases[] = {
        {{}, false, StepsRecording::NoSearch},
        {{}, true, StepsRecording::NoSearch},
        {{ResultOrigin::AllPairs, 4, 0}, true, StepsRecording::Stale},
        {{ResultOrigin::SingleSource, kMostStepsVertices + 1, 1}, false, StepsRecording::TooLarge},
        {{ResultOrigin::AllPairs, kMostStepsVertices + 1, 0}, false, StepsRecording::TooLarge},
    };
    for (const auto& c : cases) {
        const StepsRecording r = g.record(c.origin, c.stale);
        EXPECT_EQ(r.outcome, c.outcome) << c.origin.kind << " n " << c.origin.n << " stale " << c.stale;
        EXPECT_FALSE(r.steps);
    }
    // A weight text that is no number: the search cannot run again.
    g.t.StringGrid1.setText(2, 1, "x");
    for (ResultOrigin origin : {ResultOrigin{ResultOrigin::AllPairs, 4, 0}, {ResultOrigin::SingleSource, 4, 1}}) {
        const StepsRecording r = g.record(origin);
        EXPECT_EQ(r.outcome, StepsRecording::Failed) << origin.kind;
        EXPECT_FALSE(r.steps);
        EXPECT_FALSE(r.error.empty());
    }
}

}  // namespace
}  // namespace velorn
