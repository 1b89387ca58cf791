#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tables/graph_text.h"
#include "tables/int_text.h"
#include "tables/matrix_tables.h"
#include "tables/random_fill.h"
#include "tables/weight_rule.h"

namespace velorn {
namespace {

std::string joined(const std::vector<std::string_view>& parts)
{
    std::string s;
    for (size_t k = 0; k < parts.size(); ++k) s += (k ? "|" : "") + std::string(parts[k]);
    return s;
}

std::string lines(std::string_view text)
{
    std::vector<std::string_view> v;
    forEachLine(text, [&](std::string_view line) {
        v.push_back(line);
        return true;
    });
    return joined(v);
}

// ---------------------------------------------------------------- splitting

struct SplitCase {
    const char* name;
    const char* line;
    const char* fields;  // joined by "|"
};

class SplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTest, SeparatorRules)
{
    EXPECT_EQ(joined(splitFields(GetParam().line)), GetParam().fields);
}

INSTANTIATE_TEST_SUITE_P(
    GraphText, SplitTest,
    ::testing::Values(SplitCase{"Tabs", "1\t\t~\t0", "1||~|0"}, SplitCase{"TabsWinOverCommas", "1,2\t3", "1,2|3"},
                      SplitCase{"Commas", "1,,3", "1||3"}, SplitCase{"CommasKeepBlanks", "1, 2", "1| 2"},
                      SplitCase{"CommasWinOverSemicolons", "1;2,3", "1;2|3"}, SplitCase{"Semicolons", "4;;5", "4||5"},
                      SplitCase{"BlankRuns", "  7   8 9  ", "7|8|9"}, SplitCase{"OneField", "12", "12"},
                      SplitCase{"EmptyLine", "", ""}, SplitCase{"TrailingTab", "1\t", "1|"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GraphText, LinesEndAtAnyLineEndAndAFinalEmptyLineIsNone)
{
    EXPECT_EQ(lines("a\r\nb\rc\nd"), "a|b|c|d");
    EXPECT_EQ(lines("a\n"), "a");
    EXPECT_EQ(lines("a\n\n"), "a|");
    EXPECT_EQ(lines("a\r\n\r\nb"), "a||b");
    EXPECT_EQ(lines("\n"), "");
    EXPECT_EQ(lines(""), "");
}

TEST(GraphText, FieldMeanings)
{
    for (const char* none : {"", " ", "0", "~", "-", "inf", "INF", "Inf", "\xE2\x88\x9E", " ~ "})
        EXPECT_TRUE(isNoEdgeText(none)) << none;
    for (const char* weight : {"1", "9999", "05", " 7", "+3", "$A", "0x10"}) EXPECT_TRUE(isWeightText(weight)) << weight;
    for (const char* other : {"10000", "-3", "7 ", "1.5", "abc", "0", "~", "infinity"}) {
        EXPECT_FALSE(isWeightText(other)) << other;
    }
    EXPECT_FALSE(isNoEdgeText("infinity"));
    EXPECT_FALSE(isNoEdgeText("00"));
}

// ---------------------------------------------------------------- paste

TEST(GraphText, PasteBlockSizeAndVerticesNeeded)
{
    const PasteBlock b = measurePaste("1\t2\t3\n4\n5,6\r\n");
    EXPECT_EQ(b.rows, 3);
    EXPECT_EQ(b.cols, 3);
    EXPECT_EQ(verticesNeeded(b, 1, 1), 3);
    EXPECT_EQ(verticesNeeded(b, 4, 2), 6);
    EXPECT_EQ(verticesNeeded(b, 2, 9), 11);
    EXPECT_EQ(measurePaste("").rows, 0);
}

// "r: a b c" lines of the input block, "." for empty.
std::string rows(const Table& t, int n)
{
    std::string s;
    for (int r = 1; r <= n; ++r) {
        for (int c = 1; c <= n; ++c) {
            const std::string x = t.text(c, r);
            s += (c > 1 ? " " : "") + (x.empty() ? "." : x);
        }
        s += r < n ? "/" : "";
    }
    return s;
}

TEST(GraphText, PasteAppliesEachFieldAsTypedAndMirrors)
{
    Table in(5, 5);
    in.setText(4, 1, "9");
    in.setText(1, 4, "9");
    const PasteOutcome o = applyPaste(in, "x\t05\t~\n3\t7\t0\n", 2, 1);
    // (2,1) "x" fails and is counted; (3,1) "05" stays as written; "~" and
    // "0" empty their cells quietly; (2,2) is diagonal; row 2 mirrors.
    EXPECT_EQ(rows(in, 4), ". . 05 ./. . 7 ./05 7 . ./. . . .");
    EXPECT_EQ(o.failed, 1);
    EXPECT_EQ(o.failedCol, 2);
    EXPECT_EQ(o.failedRow, 1);
    EXPECT_EQ(o.failedText, "x");
    EXPECT_EQ(o.disagreed, 0);  // no pair lies in the block twice
}

TEST(GraphText, PasteLaterFieldOfAPairWinsAndIsCounted)
{
    Table in(4, 4);
    // Rows 1..3 from (1,1): (2,1)=5 and (1,2)=6 disagree; (3,1)=4 and
    // (1,3)=4 agree; (3,2)=abc, (2,3)= empty agree once checked.
    const PasteOutcome o = applyPaste(in, ",5,4\n6,,\n4,abc,\n", 1, 1);
    EXPECT_EQ(rows(in, 3), ". 6 4/6 . ./4 . .");
    EXPECT_EQ(o.disagreed, 1);
    EXPECT_EQ(o.disagreedCol, 1);
    EXPECT_EQ(o.disagreedRow, 2);
    EXPECT_EQ(o.failed, 1);
    EXPECT_EQ(o.failedCol, 2);
    EXPECT_EQ(o.failedRow, 3);
}

TEST(GraphText, StagedPasteTouchesTheTableOnlyOnCommit)
{
    Table in(6, 6);
    in.setText(2, 1, "4");
    in.setText(1, 2, "4");
    StagedPaste paste("1\t05\n~\t3\n", 2, 3);
    paste.prepare(in.cells());
    EXPECT_EQ(rows(in, 5), ". 4 . . ./4 . . . ./. . . . ./. . . . ./. . . . .");
    paste.commit(in);
    EXPECT_EQ(rows(in, 5), ". 4 . . ./4 . 1 . ./. 1 . 3 ./. . 3 . ./. . . . .");

    SearchControl control;
    control.cancel = true;
    const std::string text = std::string(70, '\n') + "1";
    StagedPaste cancelled(text, 1, 1);
    EXPECT_THROW(cancelled.prepare(in.cells(), &control), Cancelled);
}

// Oracle: each field written into its cell as the editor would, then the
// weight rule of checkWeight on that cell.
void pasteByTyping(Table& in, std::string_view text, int col0, int row0)
{
    int row = row0;
    forEachLine(text, [&](std::string_view line) {
        int col = col0;
        forEachField(line, [&](std::string_view f) {
            in.setText(col, row, f);
            checkWeight(in, col, row);
            ++col;
        });
        ++row;
        return true;
    });
}

TEST(GraphText, PasteMatchesTypingEveryFieldOnRandomBlocks)
{
    std::mt19937 rng(7);
    const char* texts[] = {"", "0", "1", "12", "05", "~", "-", "abc", "9999", "10000", " 3", "$F", "inf"};
    const char* seps[] = {"\t", ",", ";", " "};
    for (int round = 0; round < 600; ++round) {
        const int n = 2 + static_cast<int>(rng() % (round < 500 ? 7 : 140));
        Table a(n + 1, n + 1), b(n + 1, n + 1);
        fillRandom(a, rng());
        for (int c = 1; c <= n; ++c)
            for (int r = 1; r <= n; ++r) b.setText(c, r, a.text(c, r));
        const int col = 1 + static_cast<int>(rng() % n), row = 1 + static_cast<int>(rng() % n);
        const char* sep = seps[rng() % 4];
        std::string text;
        // Rectangular blocks half of the time: rows of one width are
        // written in groups.
        const bool square = rng() % 2;
        const int fixedWidth = 1 + static_cast<int>(rng() % static_cast<unsigned>(n - col + 1));
        for (int r = row; r <= n; ++r) {
            const int width = square ? fixedWidth : 1 + static_cast<int>(rng() % static_cast<unsigned>(n - col + 1));
            for (int c = 0; c < width; ++c) {
                std::string t = texts[rng() % std::size(texts)];
                if (std::string(sep) != "\t" && (t.empty() || t.find(' ') != std::string::npos)) t = "7";
                text += (c ? sep : "") + t;
            }
            text += rng() % 2 ? "\n" : "\r\n";
        }
        applyPaste(a, text, col, row);
        pasteByTyping(b, text, col, row);
        ASSERT_EQ(rows(a, n), rows(b, n)) << "text " << text << " at " << col << "," << row;
    }
}

// ---------------------------------------------------------------- reading

// Edges of a graph as "i-j:w" in index order, then "n=N".
std::string edges(const Graph& g)
{
    std::string s;
    for (int j = 2; j <= g.n; ++j)
        for (int i = 1; i < j; ++i)
            if (const int w = g.weight(i, j)) s += std::to_string(i) + "-" + std::to_string(j) + ":" + std::to_string(w) + " ";
    return s + "n=" + std::to_string(g.n);
}

Graph read(std::string_view text)
{
    MemorySource src(text);
    return readGraph(src);
}

struct GoodFile {
    const char* name;
    const char* text;
    GraphForm form;
    const char* edges;
};

class GoodFileTest : public ::testing::TestWithParam<GoodFile> {};

TEST_P(GoodFileTest, Reads)
{
    const Graph g = read(GetParam().text);
    EXPECT_EQ(g.form, GetParam().form);
    EXPECT_EQ(edges(g), GetParam().edges);
}

constexpr GraphForm M = GraphForm::Matrix, E = GraphForm::EdgeList;

INSTANTIATE_TEST_SUITE_P(
    GraphText, GoodFileTest,
    ::testing::Values(
        GoodFile{"MatrixCommas", ",5,\n5,,7\n,7,\n", M, "1-2:5 2-3:7 n=3"},
        GoodFile{"MatrixNoEdgeForms", "0 5 ~ -\n5 0 inf 2\n~ inf 0 \xE2\x88\x9E\n- 2 \xE2\x88\x9E 0\n", M,
                 "1-2:5 2-4:2 n=4"},
        GoodFile{"MatrixTabsCrlfBomComments", "\xEF\xBB\xBF# graph\r\n% more\r\n\t3\r\n3\t\r\n\r\n", M, "1-2:3 n=2"},
        GoodFile{"MatrixDiagonalIgnored", "x,4\n4,junk\n", M, "1-2:4 n=2"},
        GoodFile{"MatrixWeightForms", ",05,\" 7\"\n5,,$A\n7,10,\n", M, "1-2:5 1-3:7 2-3:10 n=3"},
        GoodFile{"MatrixLabelsBoth", ",1,2,3\n1,,2,\n2,2,,9\n3,,9,\n", M, "1-2:2 2-3:9 n=3"},
        GoodFile{"MatrixLabelsNoCorner", "1;2;3\n1;;2;\n2;2;;9\n3;;9;\n", M, "1-2:2 2-3:9 n=3"},
        GoodFile{"MatrixLabelRowOnly", "1 2 3 4\n0 2 0 0\n2 0 9 0\n0 9 0 0\n0 0 0 0\n", M, "1-2:2 2-3:9 n=4"},
        GoodFile{"MatrixLabelColumnOnly", "1,,2,,\n2,2,,9,\n3,,9,,\n4,,,,\n", M, "1-2:2 2-3:9 n=4"},
        GoodFile{"ThreeByThreeIsAMatrix", "0 1 2\n1 0 3\n2 3 0\n", M, "1-2:1 1-3:2 2-3:3 n=3"},
        GoodFile{"EdgeListHeader", "source,target,weight\n1,2,5\n3,2,7\n", E, "1-2:5 2-3:7 n=3"},
        GoodFile{"EdgeListNoHeader", "1 2 5\n2 3 7\n", E, "1-2:5 2-3:7 n=3"},
        GoodFile{"EdgeListFourLines", "1 2 5\n2 3 7\n3 4 1\n4 1 2\n", E, "1-2:5 2-3:7 1-4:2 3-4:1 n=4"},
        GoodFile{"EdgeListTwiceSameWeight", "u v w\n1 2 5\n2 1 5\n4 3 1\n", E, "1-2:5 3-4:1 n=4"},
        GoodFile{"EdgeListHeaderOnly", "u,v,w\n", E, "n=2"},
        GoodFile{"EdgeListOneEdgeFarVertex", "u\tv\tw\n1\t9999\t3\n", E, "1-9999:3 n=9999"}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadFile {
    const char* name;
    std::string text;
    const char* message;
};

class BadFileTest : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadFileTest, SaysWhereAndWhat)
{
    try {
        read(GetParam().text);
        ADD_FAILURE() << "read without error";
    } catch (const GraphFileError& e) {
        EXPECT_STREQ(e.what(), GetParam().message);
    }
}

std::string repeated(std::string_view line, int times)
{
    std::string s;
    for (int k = 0; k < times; ++k) s += line;
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    GraphText, BadFileTest,
    ::testing::Values(
        BadFile{"NotAWeight", "# c\n,1,2\n1,,12000\n2,12000,\n", "line 3, field 3: \"12000\" is not a weight from 1 to 9999"},
        BadFile{"NegativeWeight", ",-4\n-4,\n", "line 1, field 2: \"-4\" is not a weight from 1 to 9999"},
        BadFile{"LongFieldCut", std::string(",") + std::string(50, 'a') + "\n,\n",
                "line 1, field 2: \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa...\" is not a weight from 1 to 9999"},
        BadFile{"Ragged", ",1,2\n1,\n2,,\n", "has ragged lines: line 2 has 2 fields, line 3 has 3 fields"},
        BadFile{"RaggedFirstLine", ",1\n1,,2\n2,2,\n", "has ragged lines: line 1 has 2 fields, line 2 has 3 fields"},
        BadFile{"NotSquare", ",1\n1,\n1,\n", "is not square: 3 lines of 2 fields"},
        BadFile{"NotSymmetric", ",5,\n5,,7\n,8,\n",
                "line 3, field 2 has weight 8, but line 2, field 3 has weight 7: the matrix is not symmetric"},
        BadFile{"NotSymmetricNoEdge", "%\n,5\n,\n",
                "line 3, field 1 has no edge, but line 2, field 2 has weight 5: the matrix is not symmetric"},
        BadFile{"EdgeTwice", "u,v,w\n1,2,5\n\n2,3,1\n2,1,6\n",
                "line 5 gives the edge 2-1 weight 6, but line 2 gave it weight 5"},
        BadFile{"EdgeWeight", "1 2 5\n2 3 0\n3 4 1\n4 5 1\n", "line 2, field 3: \"0\" is not a weight from 1 to 9999"},
        BadFile{"VertexZero", "1 2 5\n0 3 1\n", "line 2, field 1: there is no vertex 0; vertices are numbered from 1"},
        BadFile{"VertexTooLarge", "1 10000 5\n2 3 1\n", "line 1, field 2: vertex 10000 is more than 9999 vertices allow"},
        BadFile{"VertexNotANumber", "a,b,c\n1,x,5\n", "line 2, field 2: \"x\" is not a vertex number"},
        BadFile{"Loop", "1 1 5\n1 2 5\n", "line 1: an edge from vertex 1 to itself"},
        BadFile{"TooManyVertices", repeated(",\n", 10000), "holds a matrix of 10000 vertices; at most 9999 are possible"},
        BadFile{"OneVertex", "5\n", "holds a matrix of 1 vertex; a graph needs at least 2"},
        BadFile{"Empty", "", "holds no weights"},
        BadFile{"OnlyComments", "\xEF\xBB\xBF# nothing\n\n", "holds no weights"},
        BadFile{"ZeroByte", std::string("1,2\n2,\0,\n", 9), "is not a text file (line 2 holds a zero byte)"},
        BadFile{"NotUtf8", "1,2\n\xFF\xFE,\n", "is not UTF-8 text (line 2)"},
        BadFile{"LongLine", std::string(17u << 20, '1'), "line 1 is too long for a graph"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GraphText, UnreadableFile)
{
    try {
        FileSource src("/nonexistent/velorn/graph.csv");
        ADD_FAILURE();
    } catch (const GraphFileError& e) {
        EXPECT_EQ(std::string(e.what()), "cannot be read: No such file or directory");
    }
}

// ---------------------------------------------------------------- writing and round trips

TEST(GraphText, CopyTextShowsCellsAsStored)
{
    Table t(4, 4);
    t.setText(1, 1, "0");
    t.setText(2, 1, "~");
    t.setText(3, 2, "a\tb");
    t.setText(1, 2, "05");
    EXPECT_EQ(copyText(t, 1, 1, 3, 2), "0\t~\t\n05\t\ta\tb\n");
    EXPECT_EQ(copyText(t, 2, 2, 1, 1), "\n");
    StringSink csv;
    t.setText(3, 2, "x,\"y\"");
    writeCells(t, 1, 1, 3, 2, ',', csv);
    EXPECT_EQ(csv.text(), "0,~,\n05,,\"x,\"\"y\"\"\"\n");
}

void randomTables(MatrixTables& t, int n, uint64_t seed)
{
    startUp(t);
    applyVertexCount(t, FormatInt(n));
    fillRandom(t.StringGrid1, seed);
}

// Opens `text` into fresh tables of the read size.
void openInto(MatrixTables& t, std::string_view text)
{
    const Graph g = read(text);
    startUp(t);
    applyVertexCount(t, FormatInt(g.n));
    loadGraph(t.StringGrid1, g);
}

TEST(GraphText, SaveThenOpenGivesTheSameCells)
{
    for (int n : {2, 3, 5, 64, 65, 300}) {
        for (uint64_t seed : {1u, 2u}) {
            MatrixTables t;
            randomTables(t, n, seed);
            // Weights above one byte and a non-canonical one.
            t.StringGrid1.setText(1, 2, "9999");
            t.StringGrid1.setText(2, 1, "9999");
            StringSink matrix, list;
            writeWeightMatrix(t.StringGrid1, n, matrix);
            writeEdgeList(t.StringGrid1, n, list);
            MatrixTables a, b;
            openInto(a, matrix.text());
            EXPECT_EQ(rows(a.StringGrid1, n), rows(t.StringGrid1, n)) << n;
            openInto(b, list.text());
            EXPECT_EQ(rows(b.StringGrid1, n), rows(t.StringGrid1, n)) << n;
            EXPECT_EQ(weightsFingerprint(a.StringGrid1, n), weightsFingerprint(t.StringGrid1, n));
        }
    }
}

TEST(GraphText, MatrixThatLooksLabelledIsSavedWithLabels)
{
    // Row 1 reads (empty), 1, 2: without labels it would open as a labelled
    // 2-vertex matrix.
    MatrixTables t;
    startUp(t);
    applyVertexCount(t, "3");
    for (auto [c, r, w] : {std::tuple{2, 1, "1"}, {3, 1, "2"}, {3, 2, "5"}}) {
        t.StringGrid1.setText(c, r, w);
        t.StringGrid1.setText(r, c, w);
    }
    StringSink out;
    writeWeightMatrix(t.StringGrid1, 3, out);
    EXPECT_EQ(out.text(), ",1,2,3\n1,,1,2\n2,1,,5\n3,2,5,\n");
    MatrixTables a;
    openInto(a, out.text());
    EXPECT_EQ(rows(a.StringGrid1, 3), rows(t.StringGrid1, 3));
}

TEST(GraphText, SaveFormsAndNonCanonicalTexts)
{
    MatrixTables t;
    startUp(t);
    applyVertexCount(t, "3");
    t.StringGrid1.setText(2, 1, "05");
    t.StringGrid1.setText(1, 2, "05");
    StringSink m, e;
    writeWeightMatrix(t.StringGrid1, 3, m);
    writeEdgeList(t.StringGrid1, 3, e);
    EXPECT_EQ(m.text(), ",05,\n05,,\n,,\n");
    EXPECT_EQ(e.text(), "u,v,w\n1,2,05\n");
    MatrixTables a;
    openInto(a, m.text());
    EXPECT_EQ(rows(a.StringGrid1, 3), ". 5 ./5 . ./. . .");
}

TEST(GraphText, SaveRefusesBlocksThatWouldNotOpenAgain)
{
    Table t(4, 4);
    t.setText(2, 1, "7");
    t.setText(1, 2, "8");
    StringSink out;
    try {
        writeWeightMatrix(t, 3, out);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Row 2, column 1 holds \"8\" but row 1, column 2 holds \"7\"; the weights are not symmetric");
    }
    t.setText(2, 1, "0");
    t.setText(1, 2, "0");
    try {
        writeEdgeList(t, 3, out);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Row 2, column 1 holds \"0\", which is not a weight from 1 to 9999");
    }
    EXPECT_EQ(out.text(), "");
}

TEST(GraphText, FingerprintAndHoldsWeights)
{
    MatrixTables t;
    randomTables(t, 40, 3);
    const uint64_t before = weightsFingerprint(t.StringGrid1, 40);
    EXPECT_TRUE(holdsWeights(t.StringGrid1, 40));
    t.StringGrid1.setText(7, 9, "05");
    EXPECT_NE(weightsFingerprint(t.StringGrid1, 40), before);
    EXPECT_NE(weightsFingerprint(t.StringGrid1, 39), weightsFingerprint(t.StringGrid1, 40));
    ClearTable(t, InputTable);
    EXPECT_FALSE(holdsWeights(t.StringGrid1, 40));
}

}  // namespace
}  // namespace velorn
