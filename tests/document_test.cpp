// The document: one notice per operation, in rank order, over a snapshot;
// who may write and when; stale results; and the history, checked against
// snapshots of the whole input table after random sequences of steps.
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <stdexcept>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "document/input_block.h"
#include "document/matrix_tables.h"
#include "document/paste.h"
#include "document/random_fill.h"
#include "document/weight_rule.h"
#include "text/int_text.h"

namespace velorn {
namespace {

// Records a copy of each notice sent while it lives. The callback holds this object's address, so
// it must stay where it was built, and it must go before the document does. The list is declared
// before the subscription so that it exists first and is destroyed last.
struct Notices {
    std::vector<DocumentChange> seen;
    Subscription subscription;
    explicit Notices(MatrixTables& t)
        : subscription(t.subscribe(Rank::Cells, [this](const DocumentChange& c) { seen.push_back(c); }))
    {
    }
};

TEST(Document, EachOperationIsOneNotice)
{
    MatrixTables t;
    startUp(t);
    Notices n(t);

    applyVertexCount(t, "9999");  // sizing and about 40,000 header cells
    ASSERT_EQ(n.seen.size(), 1u);
    EXPECT_TRUE(n.seen[0].input.count && n.seen[0].result.count);
    EXPECT_TRUE(n.seen[0].input.manyCells && n.seen[0].result.manyCells);
    applyVertexCount(t, "20");

    // Forgets the notices of the two count changes, so that the five operations below are numbered
    // from 0.
    n.seen.clear();
    fillRandomWeights(t, 7);
    ClearTable(t, InputTable);
    t.StringGrid1.setText(2, 3, "4");
    t.StringGrid1.setText(3, 2, "abc");
    checkWeight(t.StringGrid1, 3, 2);  // empties the cell and its mirror
    ASSERT_EQ(n.seen.size(), 5u);
    // Random touches the input table alone, and too many cells to list one by one.
    EXPECT_TRUE(n.seen[0].input.manyCells && !n.seen[0].result.any());
    // Notice 3 is the typed "abc", a single write that is listed as column 3, row 2.
    EXPECT_EQ(n.seen[3].input.listed, 1);
    EXPECT_EQ(n.seen[3].input.cells[0], std::pair(3, 2));
    EXPECT_TRUE(n.seen[4].input.mayHaveWritten(3, 2) && n.seen[4].input.mayHaveWritten(2, 3));
    EXPECT_FALSE(n.seen[4].input.mayHaveWritten(2, 2));
    // Revisions rise by exactly one per notice, so a subscriber can tell if it missed one.
    for (size_t k = 1; k < n.seen.size(); ++k) EXPECT_EQ(n.seen[k].revision, n.seen[k - 1].revision + 1);
    EXPECT_EQ(t.revision(), n.seen.back().revision);
}

TEST(Document, AnOperationEndedByAnExceptionStillTells)
{
    MatrixTables t;
    Notices n(t);
    // The exception unwinds through the Bulk, and its end must still send the notice: the cell was
    // already written, and subscribers would otherwise show old contents.
    EXPECT_THROW(
        {
            Table::Bulk bulk(t.StringGrid2);
            bulk.cells().setText(1, 1, "3");
            throw std::bad_alloc();
        },
        std::bad_alloc);
    ASSERT_EQ(n.seen.size(), 1u);
    // Writes through a Bulk are not listed singly, so even one cell is told as many.
    EXPECT_TRUE(n.seen[0].result.manyCells);
    // Nested operations tell once, when the outermost ends.
    {
        MatrixTables::Operation op(t);
        t.StringGrid1.setText(2, 1, "4");
        t.StringGrid2.setText(2, 1, "4");
        // Both writes are done, yet the count is still the 1 from before, as the outer operation
        // is open.
        EXPECT_EQ(n.seen.size(), 1u);
    }
    EXPECT_EQ(n.seen.size(), 2u);
}

TEST(Document, SubscribersHearInRankOrderOverASnapshot)
{
    MatrixTables t;
    std::vector<std::string> heard;
    Subscription picture, late, cells, paths;
    picture = t.subscribe(Rank::Pictures, [&](const DocumentChange&) { heard.push_back("picture"); });
    paths = t.subscribe(Rank::Paths, [&](const DocumentChange&) {
        heard.push_back("paths");
        // Ends one that has not heard yet, and adds one.
        picture.end();
        // Subscribes once only: on the second change "late" is already active and must not be
        // added again.
        if (!late.active())
            late = t.subscribe(Rank::Cells, [&](const DocumentChange&) { heard.push_back("late"); });
    });
    cells = t.subscribe(Rank::Cells, [&](const DocumentChange&) { heard.push_back("cells"); });
    t.StringGrid1.setText(1, 2, "5");
    // The subscriptions were made in another order, but rank decides: cells come before paths.
    // "picture" was ended before its turn, and "late" joined while the notice was under way, so
    // neither hears this one.
    EXPECT_EQ(heard, (std::vector<std::string>{"cells", "paths"}));
    heard.clear();
    t.StringGrid1.setText(1, 2, "6");
    // Now "late" is part of the snapshot. It shares its rank with "cells" and comes after it, in
    // order of subscription.
    EXPECT_EQ(heard, (std::vector<std::string>{"cells", "late", "paths"}));
}

TEST(DocumentDeathTest, ASubscriptionOutlivingTheDocumentAsserts)
{
    // Expects the assertion in debug builds; where NDEBUG is set, the macro just runs the
    // statement and expects no death.
    EXPECT_DEBUG_DEATH(
        {
            auto t = std::make_unique<MatrixTables>();
            Subscription s = t->subscribe(Rank::Cells, [](const DocumentChange&) {});
            t.reset();
        },
        "outlives its document");
}

TEST(DocumentDeathTest, WritesOffTheOwnerThreadOrDuringALeaseStopTheProgram)
{
    MatrixTables t;
    // EXPECT_DEATH runs its statement in a child process, so the parent's document stays usable
    // for the checks that follow.
    EXPECT_DEATH(std::thread([&] { t.StringGrid1.setText(1, 2, "5"); }).join(), "off its owner's thread");
    EXPECT_DEATH(
        {
            ReadLease lease(t.access());
            ClearTable(t, ResultTable);
        },
        "while a worker reads it");
    // Selecting a cell writes no text, yet it is bound to the owner's thread too.
    EXPECT_DEATH(std::thread([&] { selectCell(t, 2, 2); }).join(), "off its owner's thread");
}

TEST(Document, ALeasedDocumentRefusesWritesUntilTheLeaseEnds)
{
    MatrixTables t;
    // Turns a violation into an exception for the life of this object, so that the refusal can be
    // checked without ending the program.
    const ScopedAccessViolationHandler handler([](const char* what) { throw std::logic_error(what); });
    {
        ReadLease lease(t.access());
        EXPECT_TRUE(t.access().leased());
        EXPECT_THROW(t.StringGrid1.setText(1, 2, "5"), std::logic_error);
        EXPECT_THROW(applyVertexCount(t, "7"), std::logic_error);
        EXPECT_THROW(t.setResults({}), std::logic_error);
    }
    // The refused writes must have left no trace: the check comes before any change, so the text
    // is still empty and the count still 5.
    EXPECT_EQ(t.StringGrid1.text(1, 2), "");
    EXPECT_EQ(t.vertexCount(), 5);
    applyVertexCount(t, "7");
    EXPECT_EQ(t.vertexCount(), 7);
}

TEST(Document, ResultsGoStaleOnAnyChangeOfTheWeightsOrTheCount)
{
    MatrixTables t;
    startUp(t);
    Notices n(t);
    const ResultOrigin origin{ResultOrigin::AllPairs, 5, 0};
    {
        // A search's commit may clean the input table up in the same operation.
        MatrixTables::Operation op(t);
        t.StringGrid2.setText(1, 1, "0");
        t.StringGrid1.setText(1, 2, "");
        // The results are set after the edit of the weights, within one operation. That edit must
        // not make them stale, or a search that cleans its input would outdate its own results.
        t.setResults(origin);
    }
    EXPECT_EQ(t.resultOrigin(), origin);
    EXPECT_FALSE(t.resultsStale());
    // Staleness follows the weights and the count; an edit of the result table leaves the origin
    // valid.
    t.StringGrid2.setText(2, 2, "0");  // the result table: not stale
    EXPECT_FALSE(t.resultsStale());
    n.seen.clear();
    t.StringGrid1.setText(2, 1, "7");
    EXPECT_TRUE(t.resultsStale());
    t.StringGrid1.setText(2, 1, "8");
    // Both edits are told, but just the first carries the results flag, since that is when they
    // turned stale.
    ASSERT_EQ(n.seen.size(), 2u);
    EXPECT_TRUE(n.seen[0].results);
    EXPECT_FALSE(n.seen[1].results);  // told once

    t.setResults(origin);
    applyVertexCount(t, "6");
    EXPECT_TRUE(t.resultsStale());
    t.setResults({});
    t.StringGrid1.setText(2, 1, "9");
    EXPECT_FALSE(t.resultsStale());  // no results to go stale

    t.setNames(VertexNames({"a", "b"}));
    EXPECT_TRUE(n.seen.back().names);
    // Labels are numbered from 1 like the vertices, so 2 is the second name.
    EXPECT_EQ(t.names().label(2), "b");
}

// ---------------------------------------------------------------- history

constexpr int kReach = 200;  // cells compared: hidden ones too

// The vertex count and the texts of the input table at one moment. Cells beyond the count are kept
// too, so that an undo which loses hidden weights shows up as a difference.
struct Snapshot {
    int32_t count;
    std::vector<std::string> cells;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(const MatrixTables& t)
{
    Snapshot s{t.vertexCount(), {}};
    // Starts at 1 to leave out the headers, which expectHeaders checks. The reach is fixed, so
    // snapshots taken at different counts compare cell by cell.
    for (int c = 1; c < kReach; ++c)
        for (int r = 1; r < kReach; ++r) s.cells.push_back(t.StringGrid1.text(c, r));
    return s;
}

// Row 0 and column 0 must number the vertices from 1 up to the current count. Undo restores
// weights and count, so the headers have to follow from the count.
void expectHeaders(const MatrixTables& t, const std::string& where)
{
    for (int k = 1; k <= t.vertexCount(); ++k)
        ASSERT_TRUE(t.StringGrid1.text(k, 0) == FormatInt(k) && t.StringGrid1.text(0, k) == FormatInt(k))
            << "header " << k << " " << where;
}

// Builds tab-separated rows of uneven width, each with 1 to cols fields. The fields mix plain
// weights with texts such as "05", "+7", "~" and "x", to cover pasted texts that are not weights
// in plain form.
std::string pasteText(std::mt19937& rng, int rows, int cols)
{
    static const char* fields[] = {"", "3", "05", "~", "12", "x", "+7", "9999", "250", "0"};
    std::string text;
    for (int r = 0; r < rows; ++r) {
        const int w = 1 + static_cast<int>(rng() % cols);
        for (int c = 0; c < w; ++c) text += std::string(c ? "\t" : "") + fields[rng() % std::size(fields)];
        text += "\n";
    }
    return text;
}

// One of the window's steps, done as the window does it.
std::string randomStep(MatrixTables& t, std::mt19937& rng)
{
    // Each branch returns the label that the history is expected to show for the step, as the undo
    // test compares the two.
    const int n = t.vertexCount();
    switch (rng() % 6) {
    case 0:
        fillRandomWeights(t, rng());
        return "Random";
    case 1:
        ClearTable(t, InputTable);
        return "Clear";
    case 2: {
        static const char* typed[] = {"5", "05", "+7", "9999", "300", "0", "abc", ""};
        const int c = 1 + static_cast<int>(rng() % n), r = 1 + static_cast<int>(rng() % n);
        // Opens the step before the cell is written, so that the history can see the old text;
        // checkWeight runs inside it because it may change the cell and its mirror.
        t.history().beginTyping(c, r);
        t.StringGrid1.setText(c, r, typed[rng() % std::size(typed)]);
        checkWeight(t.StringGrid1, c, r);
        t.history().endTyping();
        return "Typing";
    }
    case 3:
        // Gives 2 to 198, below the reach of a snapshot, so no visible cell escapes the
        // comparison.
        applyVertexCount(t, FormatInt(2 + static_cast<int>(rng() % (kReach - 3))));
        return "Count";
    case 4: {
        // A paste starts at 120 at the farthest and spans at most 70, so it ends by 120 + 69 =
        // 189, inside the compared area.
        const int col = 1 + static_cast<int>(rng() % 120), row = 1 + static_cast<int>(rng() % 120);
        const std::string text = pasteText(rng, 1 + static_cast<int>(rng() % 70), 70);
        StagedPaste paste(text, col, row);
        const int64_t needed = verticesNeeded(paste.measure(), col, row);
        paste.prepare(t.StringGrid1.cells());
        // Opened before the count may grow, so that growing and pasting are undone together as one
        // step.
        History::Step step(t.history(), "Paste");
        if (needed > n) applyVertexCount(t, FormatInt(static_cast<int32_t>(needed)));
        paste.commit(t.StringGrid1);
        // Hands the tiles that the commit replaced over to the history, which can then undo the
        // paste from them. This has to follow the commit.
        step.adoptTiles(paste.takeReplaced(), paste.tiles());
        return "Paste";
    }
    default: {
        Graph g;
        g.n = 2 + static_cast<int>(rng() % (kReach - 3));
        g.upper = BigArray<uint16_t>(Graph::pairCount(g.n));
        // About one pair in three gets a weight from 1 to 400, the others 0. Weights above 253
        // need wide tiles, so both widths occur.
        for (size_t k = 0; k < g.upper.size(); ++k) g.upper[k] = static_cast<uint16_t>(rng() % 3 ? 0 : 1 + rng() % 400);
        History::Step step(t.history(), "Open");
        applyVertexCount(t, FormatInt(g.n));
        // Keeps the old tiles of the whole area before loadGraph overwrites them; afterwards there
        // would be nothing left to restore.
        step.keepTiles(1, 1, g.n, g.n);
        loadGraph(t.StringGrid1, g);
        return "Open";
    }
    }
}

TEST(History, UndoAndRedoBringBackExactlyTheWeightsOfEveryStep)
{
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        MatrixTables t;
        startUp(t);
        applyVertexCount(t, "90");
        // Drops the steps made by the setup, so that the history and the labels below start out
        // equal.
        t.history().clear();
        std::mt19937 rng(seed);
        // states[k] is the table before step k and states[k + 1] the table after it, so there is
        // one more state than labels.
        std::vector<Snapshot> states{snapshot(t)};
        std::vector<std::string> labels;
        for (int step = 0; step < 14; ++step) {
            const std::string label = randomStep(t, rng);
            const Snapshot now = snapshot(t);
            // Typing, Clear and Count leave no step if nothing changed. The three labels named
            // here are recorded even then, so they must stay in the expected list.
            if (now == states.back() && label != "Random" && label != "Paste" && label != "Open") continue;
            labels.push_back(label);
            states.push_back(now);
        }
        ASSERT_EQ(t.history().steps(), labels.size()) << "seed " << seed;
        // Counts down without going below zero: with 3 labels, k takes the values 2, 1 and 0.
        for (size_t k = labels.size(); k-- > 0;) {
            ASSERT_EQ(t.history().undoLabel(), labels[k]) << "seed " << seed;
            t.history().undo();
            ASSERT_TRUE(snapshot(t) == states[k]) << "seed " << seed << " undoing " << labels[k] << " " << k;
            expectHeaders(t, "after undo");
        }
        EXPECT_FALSE(t.history().canUndo());
        for (size_t k = 0; k < labels.size(); ++k) {
            ASSERT_EQ(t.history().redoLabel(), labels[k]);
            t.history().redo();
            ASSERT_TRUE(snapshot(t) == states[k + 1]) << "seed " << seed << " redoing " << labels[k] << " " << k;
            expectHeaders(t, "after redo");
        }
        // Half way back, then a new step: the rest cannot be redone.
        for (size_t k = 0; k < labels.size() / 2; ++k) t.history().undo();
        fillRandomWeights(t, 99);
        EXPECT_FALSE(t.history().canRedo());
        t.history().undo();
        // With 13 steps, 6 are undone and states[7] remains; undoing the new Random step must lead
        // back there, not to an older state.
        EXPECT_TRUE(snapshot(t) == states[labels.size() - labels.size() / 2]);
    }
}

TEST(History, ATypedEditIsOneStepWithItsMirrorAndNothingIsAStepThatChangedNothing)
{
    MatrixTables t;
    startUp(t);
    t.history().beginTyping(2, 4);
    // Two texts typed into one cell between beginTyping and endTyping make one step, which redo
    // later brings back as "37".
    for (const char* text : {"3", "37"}) {
        t.StringGrid1.setText(2, 4, text);
        checkWeight(t.StringGrid1, 2, 4);
    }
    t.history().endTyping();
    t.history().beginTyping(3, 3);  // the diagonal stays empty: nothing to undo
    t.StringGrid1.setText(3, 3, "5");
    checkWeight(t.StringGrid1, 3, 3);
    t.history().endTyping();
    ClearTable(t, InputTable);
    ClearTable(t, InputTable);  // already empty
    applyVertexCount(t, "5");   // the same count
    // Just the typing and the first Clear count. The diagonal edit, the second Clear and the
    // unchanged count left everything as it was.
    EXPECT_EQ(t.history().steps(), 2u);
    EXPECT_EQ(t.history().undoLabel(), "Clear");
    t.history().undo();
    EXPECT_EQ(t.history().undoLabel(), "Typing");
    t.history().undo();
    EXPECT_EQ(t.StringGrid1.text(2, 4), "");
    EXPECT_EQ(t.StringGrid1.text(4, 2), "");
    t.history().redo();
    EXPECT_EQ(t.StringGrid1.text(2, 4), "37");
    EXPECT_EQ(t.StringGrid1.text(4, 2), "37");
    EXPECT_EQ(t.history().redoLabel(), "Clear");
}

TEST(History, AnUndoTellsWhatTheChangeItselfWouldTell)
{
    MatrixTables t;
    startUp(t);
    fillRandomWeights(t, 3);
    t.history().beginTyping(2, 4);
    t.StringGrid1.setText(2, 4, "37");
    checkWeight(t.StringGrid1, 2, 4);
    t.history().endTyping();
    Notices n(t);
    t.history().undo();  // the typed weight: cell by cell, as typing writes
    ASSERT_EQ(n.seen.size(), 2u);
    EXPECT_FALSE(n.seen[0].input.manyCells || n.seen[1].input.manyCells);
    // The mirror (4, 2) is put back first and the typed cell (2, 4) second, each with a notice of
    // its own.
    EXPECT_TRUE(n.seen[0].input.mayHaveWritten(4, 2) && n.seen[1].input.mayHaveWritten(2, 4));
    n.seen.clear();
    t.history().undo();  // Random: the whole table at once
    ASSERT_EQ(n.seen.size(), 1u);
    EXPECT_TRUE(n.seen[0].input.manyCells);
    t.history().redo();
    t.history().redo();
    EXPECT_EQ(t.StringGrid1.text(4, 2), "37");
}

TEST(History, ACountUndoneGoesThroughTheCountSetterAndMakesResultsStale)
{
    MatrixTables t;
    startUp(t);
    std::vector<int32_t> set;
    // The history calls this instead of resizing by itself, so whatever else the owner does on a
    // count change also happens on undo and redo.
    t.history().setCountSetter([&](int32_t n) {
        set.push_back(n);
        applyVertexCount(t, FormatInt(n));
    });
    applyVertexCount(t, "12");
    t.setResults({ResultOrigin::AllPairs, 12, 0});
    t.history().undo();
    // Undo passes the old count, 5. This is compared before the redo, which calls the setter
    // again.
    EXPECT_EQ(set, std::vector<int32_t>{5});
    EXPECT_EQ(t.vertexCount(), 5);
    EXPECT_TRUE(t.resultsStale());
    t.history().redo();
    EXPECT_EQ(t.vertexCount(), 12);
    EXPECT_FALSE(t.history().canRedo());  // the setter's own change is no step
}

TEST(History, PastTheCapTheOldestStepsGoButNeverTheNewest)
{
    // A full table of 2000 vertices: 32 x 32 one-byte tiles of 4160 bytes.
    constexpr size_t kTable = 32 * 32 * 4160;
    // 2000 vertices plus the header row and column.
    Table input(2001, 2001);
    History history(input, 3 * kTable + 65536);  // room for the tile lists
    for (int step = 0; step < 6; ++step) {
        History::Step s(history, "Random");
        s.keepTiles(1, 1, 2000, 2000);
        fillRandom(input, static_cast<uint64_t>(step));
    }
    // The first step saves a table that is still empty, the other five a full one. Four full
    // tables would be 4 x 4,259,840 bytes, above the cap, so three steps stay.
    EXPECT_EQ(history.steps(), 3u);
    EXPECT_LE(history.bytes(), 3 * kTable + 65536);
    History small(input, 1000);
    {
        History::Step s(small, "Clear");
        s.keepTiles(1, 1, 2000, 2000);
        // The temporary Bulk ends with this statement, before the step itself closes.
        Table::Bulk(input).cells().clearRect(1, 1, 2000, 2000);
    }
    EXPECT_EQ(small.steps(), 1u);  // alone above the cap, and kept
    small.undo();
    // The clear gave up the tiles, and undo must bring back all 1024.
    EXPECT_EQ(input.cells().tileCount(), 32u * 32u);
}

}  // namespace
}  // namespace velorn
