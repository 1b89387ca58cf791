// What leaves the window as files: results ("numbers" and "as shown"),
// routes, and the graph for graph tools. tests/python/results_check.py
// (run by results_out_test and command_line_searches) reads the same files
// with pandas, SciPy and NetworkX; here are the exact texts.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "derived/exact_routes.h"
#include "derived/search_commands.h"
#include "exports/graph_export.h"
#include "exports/results_arrays.h"
#include "exports/results_file.h"
#include "exports/routes_file.h"
#include "exports/table_text.h"
#include "formats/npy_array.h"
#include "formats/zip_archive.h"
#include "graph_fixture.h"

namespace velorn {
namespace {

::testing::AssertionResult startsWith(const std::string& text, const std::string& start)
{
    // compare() cuts the range to the length of text, so a text shorter than start is a plain
    // mismatch and does not throw. A failure prints the whole text.
    if (text.compare(0, start.size(), start) == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << text;
}

// 1 - 2 - 3 at 60000 each (1 to 3 is shown as "~" but reachable), 4 alone.
struct HeavyGraph {
    // Must stay declared before exact, which is initialized from its StringGrid1; members are
    // built in the order of declaration. The edges go in only afterwards, in the constructor body.
    MatrixTables t;
    ExactRoutes exact{t.StringGrid1};
    HeavyGraph()
    {
        test::setGraph(t, 4, {{1, 2, 60000}, {2, 3, 60000}});
    }
    ResultSource source(ResultOrigin::Kind kind, bool current = true)
    {
        // The start is read from SelectedRow at the time of the call, so the row must not change
        // between a search and the writing of its results. A null exact stands for weights edited
        // since the search.
        return {t.StringGrid1, t.StringGrid2, {kind, 4, t.SelectedRow}, t.names(), current ? &exact : nullptr};
    }
    std::string results(ResultOrigin::Kind kind, ResultsType type, bool current = true)
    {
        StringSink out;
        writeResults(source(kind, current), type, out);
        return out.text();
    }
    std::string routes(ResultOrigin::Kind kind, int32_t start)
    {
        StringSink out;
        writeRoutes(source(kind), start, out);
        return out.text();
    }
};

TEST(ResultsFile, AllPairsAsNumbersAndAsShown)
{
    HeavyGraph g;
    runAllPairs(g.t, "4");
    // The table has "~" both for 1 to 3 and for 1 to 4. Numbers tells them apart with the exact
    // routes: 60000 + 60000 = 120000 for the first, an empty field for the second.
    EXPECT_EQ(g.results(ResultOrigin::AllPairs, ResultsType::Numbers),
              "vertex,1,2,3,4\n"
              "1,0,60000,120000,\n"
              "2,60000,0,60000,\n"
              "3,120000,60000,0,\n"
              "4,,,,0\n");
    EXPECT_EQ(g.results(ResultOrigin::AllPairs, ResultsType::AsShown),
              "vertex,1,2,3,4\n"
              "1,0,60000,~,~\n"
              "2,60000,0,60000,~\n"
              "3,~,60000,0,~\n"
              "4,~,~,~,0\n");
}

TEST(ResultsFile, SingleSourceHasOneRowPerVertexAndNoOtherColumns)
{
    HeavyGraph g;
    g.t.SelectedRow = 1;
    runSingleSource(g.t, "4");
    // The start has no predecessor, so its last field is empty. Vertex 3 keeps its predecessor 2
    // in both forms, even where the distance is written as "~".
    EXPECT_EQ(g.results(ResultOrigin::SingleSource, ResultsType::Numbers),
              "vertex,distance,from\n1,0,\n2,60000,1\n3,120000,2\n4,,\n");
    EXPECT_EQ(g.results(ResultOrigin::SingleSource, ResultsType::AsShown),
              "vertex,distance,from\n1,0,\n2,60000,1\n3,~,2\n4,~,\n");
}

TEST(ResultsFile, NamesNameTheRowsColumnsAndPredecessors)
{
    HeavyGraph g;
    // Three names for four vertices, so 4 keeps its number. A comma or a quote inside a name puts
    // the field in quotes, with inner quotes doubled; Bergen needs none.
    g.t.setNames(VertexNames({"Oslo, N", "Bergen", "Say \"hi\""}));
    g.t.SelectedRow = 1;
    runSingleSource(g.t, "4");
    EXPECT_EQ(g.results(ResultOrigin::SingleSource, ResultsType::Numbers),
              "vertex,distance,from\n\"Oslo, N\",0,\nBergen,60000,\"Oslo, N\"\n\"Say \"\"hi\"\"\",120000,Bergen\n4,,\n");
    runAllPairs(g.t, "4");
    EXPECT_TRUE(startsWith(g.results(ResultOrigin::AllPairs, ResultsType::AsShown),
                           "vertex,\"Oslo, N\",Bergen,\"Say \"\"hi\"\"\",4\n\"Oslo, N\",0,"));
}

// A name with blanks around it keeps them when read back only in quotes:
// results and saved weights quote it alike.
TEST(ResultsFile, NamesWithBlanksAroundAreQuotedAsSavedWeightsQuoteThem)
{
    MatrixTables t;
    test::setGraph(t, 3, {{1, 2, 4}, {2, 3, 5}});
    t.setNames(VertexNames({" a", "b ", "c"}));
    runAllPairs(t, "3");
    StringSink results, weights;
    // No exact routes are passed: the longest distance is 4 + 5 = 9, so the table has no "~" to
    // work out.
    writeResults({t.StringGrid1, t.StringGrid2, {ResultOrigin::AllPairs, 3, t.SelectedRow}, t.names(), nullptr},
                 ResultsType::Numbers, results);
    writeWeightMatrix(t.StringGrid1, 3, weights, nullptr, t.names());
    EXPECT_EQ(results.text(), "vertex,\" a\",\"b \",c\n\" a\",0,4,9\n\"b \",4,0,5\nc,9,5,0\n");
    // The weights leave the diagonal and the missing edge 1 - 3 empty, where the results above
    // have 0 and 9; only the quoting of the names has to agree.
    EXPECT_EQ(weights.text(), "vertex,\" a\",\"b \",c\n\" a\",,4,\n\"b \",4,,5\nc,,5,\n");
}

TEST(ResultsFile, RefusesWhatItCannotTellTruly)
{
    HeavyGraph g;
    EXPECT_THROW(g.results(ResultOrigin::None, ResultsType::Numbers), ResultsError);
    // Weights changed after the search: "~" can no longer be told apart,
    // but the texts as shown can still be saved.
    runAllPairs(g.t, "4");
    // Without the exact routes the "~" between 1 and 3 could mean no path or a long one, so
    // writing numbers is refused rather than leaving a field empty.
    EXPECT_THROW(g.results(ResultOrigin::AllPairs, ResultsType::Numbers, false), ResultsError);
    EXPECT_NO_THROW(g.results(ResultOrigin::AllPairs, ResultsType::AsShown, false));
    g.t.SelectedRow = 1;
    runSingleSource(g.t, "4");
    EXPECT_THROW(g.results(ResultOrigin::SingleSource, ResultsType::Numbers, false), ResultsError);
    // No "~" that is reachable: nothing to work out.
    g.t.StringGrid1.setText(2, 3, "");
    g.t.StringGrid1.setText(3, 2, "");
    g.t.StringGrid1.setText(1, 2, "5");
    g.t.StringGrid1.setText(2, 1, "5");
    // Has to run again after the edits, as StringGrid2 still holds the old search. Only 1 - 2 at 5
    // is left, so 3 and 4 are truly cut off and their empty fields are right.
    runSingleSource(g.t, "4");
    EXPECT_EQ(g.results(ResultOrigin::SingleSource, ResultsType::Numbers, false),
              "vertex,distance,from\n1,0,\n2,5,1\n3,,\n4,,\n");
}

// The arrays as NumPy reads them: values of the .npy, or of each member of
// the .npz, in the order of the data.
std::vector<double> npyValues(std::string_view bytes)
{
    // Reads the data as one flat run whatever the shape, so a 4 by 4 array gives 16 values, row
    // after row.
    const NpyArray a = parseNpy(bytes);
    std::vector<double> v;
    for (int64_t k = 0; k < a.count(); ++k) v.push_back(a.at(k));
    return v;
}

TEST(ResultArrays, DistancesAsSciPyGivesThemWithPredecessors)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    HeavyGraph g;
    runAllPairs(g.t, "4");
    StringSink npy, npz;
    writeResultArrays(g.source(ResultOrigin::AllPairs), ResultArrays::Npy, npy);
    writeResultArrays(g.source(ResultOrigin::AllPairs), ResultArrays::Npz, npz);
    // Row i, column j is the distance from vertex i + 1 to vertex j + 1. Reachable pairs have
    // their true length, 120000 for 1 to 3, and infinity is left for pairs without a path.
    const std::vector<double> d = {0, 60000, 120000, inf, 60000, 0, 60000, inf, 120000, 60000, 0, inf, inf, inf, inf, 0};
    EXPECT_EQ(parseNpy(npy.text()).shape, (std::vector<int64_t>{4, 4}));
    EXPECT_EQ(npyValues(npy.text()), d);
    const std::vector<ZipMember> members = readZip(npz.text());
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0].name, "distances.npy");
    EXPECT_EQ(npyValues(members[0].data), d);
    EXPECT_EQ(members[1].name, "predecessors.npy");
    // Predecessors count from 0, as in SciPy, with -9999 where there is none: on the diagonal and
    // for unreachable pairs. The first row, -9999, 0, 1, -9999, says that vertex 2 is reached from
    // 1 and vertex 3 from 2.
    EXPECT_EQ(npyValues(members[1].data),
              (std::vector<double>{-9999, 0, 1, -9999, 1, -9999, 1, -9999, 1, 2, -9999, -9999, -9999, -9999, -9999, -9999}));

    g.t.SelectedRow = 3;
    runSingleSource(g.t, "4");
    StringSink one;
    writeResultArrays(g.source(ResultOrigin::SingleSource), ResultArrays::Npz, one);
    const std::vector<ZipMember> row = readZip(one.text());
    ASSERT_EQ(row.size(), 2u);
    // One start gives an array of one dimension, not a matrix with a single row.
    EXPECT_EQ(parseNpy(row[0].data).shape, (std::vector<int64_t>{4}));
    EXPECT_EQ(npyValues(row[0].data), (std::vector<double>{120000, 60000, 0, inf}));
    // Read from start 3: vertex 1 comes from index 1, which is vertex 2, and vertex 2 from index
    // 2, which is vertex 3. The start and the lone vertex 4 have none.
    EXPECT_EQ(npyValues(row[1].data), (std::vector<double>{1, 2, -9999, -9999}));
    // The weights changed since: the "~" cannot be worked out.
    EXPECT_THROW(writeResultArrays(g.source(ResultOrigin::SingleSource, false), ResultArrays::Npy, one), ResultsError);
}

TEST(RoutesFile, FromTheStartOrTheChosenRow)
{
    HeavyGraph g;
    g.t.SelectedRow = 3;
    runSingleSource(g.t, "4");
    // A single-source result has only the routes from its own start, so the row passed in, 1, is
    // ignored in favour of 3.
    EXPECT_EQ(routesStart(g.source(ResultOrigin::SingleSource), 1), 3);
    EXPECT_EQ(g.routes(ResultOrigin::SingleSource, 3),
              "vertex,distance,route\n"
              "1,120000,3 \u2192 2 \u2192 1\n"
              "2,60000,3 \u2192 2\n"
              "3,0,3\n"
              "4,,\n");
    runAllPairs(g.t, "4");
    EXPECT_EQ(routesStart(g.source(ResultOrigin::AllPairs), 1), 1);
    // All-pairs results take the row as given, and the header row 0 stays 0, which is no vertex to
    // start from.
    EXPECT_EQ(routesStart(g.source(ResultOrigin::AllPairs), 0), 0);
    EXPECT_EQ(g.routes(ResultOrigin::AllPairs, 1),
              "vertex,distance,route\n"
              "1,0,1\n"
              "2,60000,1 \u2192 2\n"
              "3,120000,1 \u2192 2 \u2192 3\n"
              "4,,\n");
    g.t.setNames(VertexNames({"a,b"}));
    // The comma in the name forces quotes around the whole route field as well as around the
    // vertex. Vertex 2 has no name and appears by number.
    EXPECT_TRUE(startsWith(g.routes(ResultOrigin::AllPairs, 2), "vertex,distance,route\n\"a,b\",60000,\"2 \u2192 a,b\"\n"));
    StringSink out;
    // Vertex 3 is "~" from 1, and without the exact routes its distance and route cannot be told,
    // so no file is made of it.
    EXPECT_THROW(writeRoutes(g.source(ResultOrigin::AllPairs, false), 1, out), ResultsError);
}

TEST(GraphExport, GraphMLAndDotWithTheMarkedPath)
{
    MatrixTables t;
    test::setGraph(t, 3, {{1, 2, 4}, {2, 3, 5}});
    // The mark is given as 2, 1 while the export writes the edge as 1, 2: the order of the ends
    // must not matter in an undirected graph.
    EdgeMarks marks{EdgeMarks::Path, {{2, 1}}};
    StringSink graphml, dot;
    writeGraph(t.StringGrid1, 3, t.names(), marks, ExportFormat::GraphML, graphml);
    writeGraph(t.StringGrid1, 3, t.names(), marks, ExportFormat::Dot, dot);
    // Searches for the part from the graph element to the end, so the header and key declarations
    // before it are not fixed by this test.
    EXPECT_NE(graphml.text().find("<graph id=\"velorn\" edgedefault=\"undirected\">\n"
                                  "    <node id=\"1\"/>\n    <node id=\"2\"/>\n    <node id=\"3\"/>\n"
                                  "    <edge source=\"1\" target=\"2\"><data key=\"weight\">4</data>"
                                  "<data key=\"marked\">true</data></edge>\n"
                                  "    <edge source=\"2\" target=\"3\"><data key=\"weight\">5</data></edge>\n"
                                  "  </graph>\n</graphml>\n"),
              std::string::npos)
        << graphml.text();
    EXPECT_EQ(dot.text(), "graph velorn {\n  node [shape=circle];\n  \"1\";\n  \"2\";\n  \"3\";\n"
                          "  \"1\" -- \"2\" [label=\"4\", weight=4, marked=true, color=\"#dc500a\", penwidth=3];\n"
                          "  \"2\" -- \"3\" [label=\"5\", weight=5];\n}\n");
    // Names are the ids; alike names fall back to numbers with the name beside.
    t.setNames(VertexNames({"A&B", "\"q\""}));
    StringSink named;
    writeGraph(t.StringGrid1, 3, t.names(), {}, ExportFormat::Dot, named);
    // DOT wants a quote inside an id escaped with a backslash, while the ampersand needs nothing
    // there.
    EXPECT_NE(named.text().find("  \"A&B\" -- \"\\\"q\\\"\" [label=\"4\", weight=4];\n"), std::string::npos) << named.text();
    t.setNames(VertexNames({"x", "x"}));
    StringSink twins;
    writeGraph(t.StringGrid1, 3, t.names(), {}, ExportFormat::GraphML, twins);
    // With x as the id of both, the file would hold two nodes that cannot be told apart, so the
    // number is the id and the name goes along as data.
    EXPECT_NE(twins.text().find("<node id=\"2\"><data key=\"name\">x</data></node>"), std::string::npos) << twins.text();
    // Alike as DOT writes them (a line break as a blank): numbers too.
    t.setNames(VertexNames({"a\rb", "a b"}));
    StringSink breaks;
    writeGraph(t.StringGrid1, 3, t.names(), {}, ExportFormat::Dot, breaks);
    // Both names would be written as "a b", and DOT takes equal ids for one node, which would turn
    // the edge into a loop. Likeness is thus judged on the text as written, not on the names as
    // stored.
    EXPECT_NE(breaks.text().find("  \"1\" -- \"2\" [label=\"4\", weight=4];\n"), std::string::npos) << breaks.text();
}

}  // namespace
}  // namespace velorn
