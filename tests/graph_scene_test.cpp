// The graph window's scene without a window: which vertices and edges it
// shows in each size regime, and the path, tree and texts it highlights,
// all read from the document as table_paths reads them.
#include <gtest/gtest.h>

#include "derived/exact_routes.h"
#include "derived/graph_scene.h"
#include "derived/search_commands.h"
#include "derived/table_paths.h"
#include "text/int_text.h"

namespace velorn {
namespace {

// 1 -4- 2 -5- 3 -13- 5, and 1 -20- 3; vertex 4 alone.
void typeGraph(MatrixTables& t)
{
    // The edges below and the five vertices the first test expects rely on the table size startUp
    // leaves; nothing here sets a vertex count.
    startUp(t);
    // The direct 1-3 edge costs 20 while 1-2-3 costs 4 + 5 = 9, so a shortest path from 1 to 5
    // must detour through 2, for 22 in all.
    for (auto [u, v, w] : {std::tuple{1, 2, "4"}, {2, 3, "5"}, {3, 5, "13"}, {1, 3, "20"}}) {
        t.StringGrid1.setText(u, v, w);
        // Each weight goes into both mirrored cells, so eight filled cells must still show as four
        // edges.
        t.StringGrid1.setText(v, u, w);
    }
}

// Fits only the five-vertex table, since the count is fixed both in the search text and in the
// recorded origin. For a single-source search, set SelectedRow first, because it is stored as the
// origin's start.
void search(MatrixTables& t, ResultOrigin::Kind kind)
{
    MatrixTables::Operation op(t);
    if (kind == ResultOrigin::AllPairs) runAllPairs(t, "5");
    else runSingleSource(t, "5");
    t.setResults({kind, 5, t.SelectedRow});
}

TEST(GraphScene, ShowsEveryEdgeOnceAndFollowsTheWeights)
{
    MatrixTables t;
    typeGraph(t);
    ExactRoutes exact(t);
    GraphScene scene(t, &exact);
    EXPECT_EQ(scene.regime(), GraphScene::Regime::AllEdges);
    EXPECT_EQ(scene.shown(), (std::vector<int32_t>{1, 2, 3, 4, 5}));
    ASSERT_EQ(scene.edges().size(), 4u);
    EXPECT_EQ(scene.edges()[0].u, 1);
    EXPECT_EQ(scene.edges()[0].v, 2);
    EXPECT_EQ(scene.edges()[0].w, 4);
    t.StringGrid1.setText(4, 5, "7");
    t.StringGrid1.setText(5, 4, "7");
    scene.graphChanged();
    EXPECT_EQ(scene.edges().size(), 5u);
    EXPECT_EQ(scene.pathText(), "Click two vertices, or choose a result cell, to see a path.");
}

TEST(GraphScene, PathsTreeAndTextsAsTheTablesTellThem)
{
    MatrixTables t;
    typeGraph(t);
    ExactRoutes exact(t);
    GraphScene scene(t, &exact);
    scene.pick(5);
    EXPECT_EQ(scene.pathText(), "From 5: pick another vertex.");
    scene.pick(1);
    EXPECT_EQ(scene.pathText(), "Run a search to see the path from 5 to 1.");
    search(t, ResultOrigin::AllPairs);
    scene.resultsChanged(0, 0);
    EXPECT_EQ(scene.path().vertices, (std::vector<int32_t>{5, 3, 2, 1}));
    // A chosen result cell takes over from the pair, as its tooltip says.
    scene.resultsChanged(5, 1);
    // The cell is given as column 5, row 1, so its path runs from 1 to 5, the reverse of the
    // picked pair; this shows which choice is in force.
    EXPECT_EQ(scene.picked(), 0);
    EXPECT_EQ(scene.pathText(), cellPathText(t, &exact, 5, 1));
    EXPECT_EQ(scene.path().vertices, (std::vector<int32_t>{1, 2, 3, 5}));

    t.SelectedRow = 2;
    search(t, ResultOrigin::SingleSource);
    scene.resultsChanged(0, 0);
    EXPECT_EQ(scene.pathText(), "Shortest paths from vertex 2 (Deikstra).");
    EXPECT_EQ(scene.start(), 2);
    // Indexed by vertex, with slot 0 unused: 1 and 3 are reached from 2, and 5 from 3. Zero stands
    // both for the start 2 and for the isolated 4, so unreached() is needed to tell them apart.
    EXPECT_EQ(scene.treeFrom(), (std::vector<int32_t>{0, 2, 0, 2, 0, 3}));
    EXPECT_EQ(scene.unreached(), (std::vector<bool>{false, false, false, false, true, false}));
    scene.pick(1);
    scene.pick(4);
    EXPECT_EQ(scene.pathText(), "Deikstra found the paths from vertex 2 only.");

    t.StringGrid1.setText(4, 5, "1");  // the results go stale
    scene.resultsChanged(0, 0);
    EXPECT_EQ(scene.pathText(), kStaleResultText);
    EXPECT_EQ(scene.path().kind, GraphPath::Broken);
    EXPECT_TRUE(scene.treeFrom().empty());
}

TEST(GraphScene, AboveTheThinLimitOnlyThePathAndItsNeighbours)
{
    MatrixTables t;
    startUp(t);
    applyVertexCount(t, "2500");
    for (int k = 1; k < 2500; ++k) {  // a chain
        t.StringGrid1.setText(k, k + 1, "2");
        t.StringGrid1.setText(k + 1, k, "2");
    }
    // Starting at 30 keeps 7 out of the hub, so its only neighbours are 6 and 8. Vertex 3 gets 470
    // hub neighbours plus 2 and 4 from the chain, well over the limit of 400.
    for (int k = 30; k < 500; ++k) {  // a hub at 3
        t.StringGrid1.setText(3, k, "9");
        t.StringGrid1.setText(k, 3, "9");
    }
    ExactRoutes exact(t);
    GraphScene scene(t, &exact);
    EXPECT_EQ(scene.regime(), GraphScene::Regime::PathOnly);
    EXPECT_TRUE(scene.shown().empty());
    scene.pick(7);
    EXPECT_EQ(scene.shown(), (std::vector<int32_t>{6, 7, 8}));
    EXPECT_EQ(scene.edges().size(), 2u);
    EXPECT_EQ(scene.noticeText(), "2500 vertices: only the current path, its vertices and their neighbours are drawn.");
    scene.pick(3);  // the pair has no results to follow: 3 and its neighbours, cut at the limit
    // Drops the pair 7 and 3, so that the next pick makes 3 a lone first choice.
    scene.clearChoice();
    scene.pick(3);
    EXPECT_EQ(scene.shown().size(), static_cast<size_t>(GraphScene::kPathOnlyLimit));
    EXPECT_NE(scene.noticeText().find("Neighbours beyond 400 vertices are left out."), std::string::npos);
}

}  // namespace
}  // namespace velorn
