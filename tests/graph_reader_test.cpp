// Reading weight files of every format: good files against their graphs,
// bad files against their messages, the questions, safe reading, the
// misreads of before as named regressions, and writers that read back.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "document/input_block.h"
#include "document/matrix_tables.h"
#include "exports/weights_file.h"
#include "formats/graph_reader.h"
#include "formats/matrix_reader.h"
#include "formats/npy_array.h"
#include "text/byte_source.h"
#include "text/text_sink.h"

namespace velorn {
namespace {

// Edges as "i-j:w" in pair order, then "n=N", then the names if any.
std::string edges(const ReadOutcome& r)
{
    // The result is one flat string so that a case can state its whole expected graph in a single
    // literal, and a mismatch prints both graphs next to each other.
    std::string s;
    // The expected strings depend on this visiting order: by the larger vertex of an edge, then by
    // the smaller. A cycle over four vertices therefore reads "1-2:5 2-3:7 1-4:2 3-4:1", with 1-4
    // after 2-3. A case written in another order fails even when its graph is right.
    r.graph.forEachEdge([&](int32_t a, int32_t b, uint16_t w) {
        s += std::to_string(a) + "-" + std::to_string(b) + ":" + std::to_string(w) + " ";
    });
    // Each edge leaves a blank behind it, so the count follows without a separator, and a graph
    // without edges gives plain "n=3" with no blank in front. The count shows vertices that have
    // no edge and so appear nowhere else.
    s += "n=" + std::to_string(r.graph.n);
    // Vertices count from 1 here. A blank goes before the first name and a comma before each later
    // one, and nothing is quoted: the names "a, b" and "c" give "a, b,c". The string is for
    // comparing, not for taking apart again.
    for (int32_t v = 1; v <= r.names.size(); ++v) s += (v == 1 ? " " : ",") + r.names.name(v);
    return s;
}

// Reads a literal as if it were the content of a file with the ending `ext`. When `labels` is left
// out no answer is given, so the outcome may hold a question in place of a graph, and callers that
// care check for that first.
ReadOutcome read(std::string_view text, std::string_view ext = "", std::optional<bool> labels = {})
{
    // The reader gets a string of its own, since callers pass literals or read one text several
    // times with different answers. The tests that call readGraphText directly fill their buffer
    // again before a second read for the same reason.
    std::string bytes(text);
    ReadAnswers a;
    a.labels = labels;
    return readGraphText(bytes, ext, a);
}

// One file that must open, together with the graph it must give. The ending is mostly empty, so
// that the format has to be told from the content; where one is given, such as "gr" or "mtx", it
// goes to the reader along with the text.
struct GoodFile {
    const char* name;
    // A std::string and not a char pointer, because the UTF-16 case holds zero bytes, at which a
    // plain C string would end.
    std::string text;
    const char* ext;
    // Compared as a whole with what edges() builds, so it has to keep that order and spacing,
    // including the names after the count if the graph has them.
    const char* edges;
    size_t notes;  // sentences for the information box
    // Answers in advance whether ids with gaps are vertex numbers (true) or names (false). Cases
    // that leave it out give no answer, and the reading must then come through without a question.
    std::optional<bool> idsAreNumbers = {};
};

// Named by the case, not by its bytes, in test lists.
void PrintTo(const GoodFile& f, std::ostream* os) { *os << f.name; }

class GoodFileTest : public ::testing::TestWithParam<GoodFile> {};

TEST_P(GoodFileTest, Reads)
{
    // The parameter is const and shared by the test instance, so the reader works on a copy.
    std::string bytes = GetParam().text;
    ReadAnswers answers;
    answers.idsAreNumbers = GetParam().idsAreNumbers;
    const ReadOutcome r = readGraphText(bytes, GetParam().ext, answers);
    // A question means the reading stopped for an answer, so comparing edges after it would only
    // add confusing failures. The assertion ends the case and prints what was asked.
    ASSERT_FALSE(r.question) << r.question->text;
    EXPECT_EQ(edges(r), GetParam().edges);
    std::string notes;
    for (const std::string& n : r.notes) notes += n + "\n";
    // Only the number of notes is fixed, not their wording, so a sentence can be rephrased without
    // touching this table. The joined text is shown on a mismatch to tell which note is extra or
    // absent.
    EXPECT_EQ(r.notes.size(), GetParam().notes) << notes;
    // Printed also when the edges were what differed, as the notes often tell how the reader
    // understood the file.
    if (::testing::Test::HasFailure()) std::printf("notes: %s\n", notes.c_str());
}

// The case name becomes part of the test's name, so it must be unique in the list and made of
// letters and digits. In the UTF-16 case the length is written out: 2 bytes of byte order mark and
// 12 characters of 2 bytes make 26. Its literal is cut after the zeros because "\0" followed
// directly by a digit would be read as one longer octal escape. For the smallest-weight rule, 1-2
// given as 5 and again as 6 leaves 1-2:5 and one note.
INSTANTIATE_TEST_SUITE_P(
    GraphReader, GoodFileTest,
    ::testing::Values(
        // Matrices: the plain forms open without a note.
        GoodFile{"MatrixCommas", ",5,\n5,,7\n,7,\n", "", "1-2:5 2-3:7 n=3", 0},
        GoodFile{"MatrixNoEdgeForms", "0 5 ~ -\n5 0 inf 2\n~ inf 0 \xE2\x88\x9E\n- 2 \xE2\x88\x9E 0\n", "",
                 "1-2:5 2-4:2 n=4", 0},
        GoodFile{"MatrixTabsCrlfBomComments", "\xEF\xBB\xBF# graph\r\n% more\r\n\t3\r\n3\t\r\n\r\n", "", "1-2:3 n=2", 0},
        GoodFile{"MatrixWeightForms", ",05,\" 7\"\n5,,10\n7,10,\n", "", "1-2:5 1-3:7 2-3:10 n=3", 0},
        GoodFile{"MatrixLabelsBoth", ",1,2,3\n1,,2,\n2,2,,9\n3,,9,\n", "", "1-2:2 2-3:9 n=3", 0},
        GoodFile{"MatrixLabelsNoCorner", "1;2;3\n1;;2;\n2;2;;9\n3;;9;\n", "", "1-2:2 2-3:9 n=3", 0},
        GoodFile{"MatrixLabelRowOnly", "1 2 3 4\n0 2 0 0\n2 0 9 0\n0 9 0 0\n0 0 0 0\n", "", "1-2:2 2-3:9 n=4", 0},
        GoodFile{"MatrixLabelColumnOnly", "1,,2,,\n2,2,,9,\n3,,9,,\n4,,,,\n", "", "1-2:2 2-3:9 n=4", 0},
        GoodFile{"ThreeByThreeIsAMatrix", "0 5 2\n5 0 3\n2 3 0\n", "", "1-2:5 1-3:2 2-3:3 n=3", 0},
        // A matrix with values on its diagonal, where the edge list holds.
        GoodFile{"ThreeLinesWithADiagonalAreEdges", "1 2 3\n2 4 5\n3 5 6\n", "", "1-2:3 2-4:5 3-5:6 n=5", 0},
        GoodFile{"LastVertexAloneKeepsItsRow", ",4,,\n4,,5,\n,5,,\n,,,\n", "", "1-2:4 2-3:5 n=4", 0},
        // Matrices that needed interpreting say so. With the cases below,
        // each misread and refusal of before is kept as a regression.
        GoodFile{"MatrixDiagonalIgnored", "x,4\n4,junk\n", "", "1-2:4 n=2", 1},
        GoodFile{"LabelsFromZeroShifted", ",0,1,2\n0,0,5,0\n1,5,0,7\n2,0,7,0\n", "", "1-2:5 2-3:7 n=3", 1},
        GoodFile{"LabelsNamed", ",a,b,c\nb,5,,7\na,,5,\nc,,7,\n", "", "1-2:5 2-3:7 n=3 a,b,c", 1},
        GoodFile{"LabelsNumbersWithGapsAsNames", "node,1,5,7\n1,,2,\n5,2,,3\n7,,3,\n", "", "1-2:2 2-3:3 n=3 1,5,7", 1},
        // An id whose quotes keep a blank is a name, not the number.
        GoodFile{"QuotedBlankKeepsAnIdAName", "u,v,w\n1,\"1\t\",3\n", "", "1-2:3 n=2 1,1\t", 1},
        // Names an edge list would take for its columns, or for NetworkX
        // data: the rows, as many as the labels and each starting with the
        // next one, tell a matrix; fewer or more such rows are edges.
        GoodFile{"EdgesThatStartLikeTheHeaderLabels", "u,v,w\nv,',1\nw,x4,1\nw,3,1\n", "", "1-2:1 3-4:1 3-5:1 n=5 v,',w,x4,3", 1},
        GoodFile{"LabelsThatNameEdgeListColumns", "vertex,u,v,w\nu,,5,\nv,5,,7\nw,,7,\n", "", "1-2:5 2-3:7 n=3 u,v,w", 1},
        GoodFile{"LabelsThatHoldNetworkxData",
                 "vertex\t\"{'w': 1}\"\t.\t]\t}}\n\"{'w': 1}\"\t\t\t\t\n.\t\t\t\t8\n]\t\t\t\t\n}}\t\t8\t\t\n", "",
                 "2-4:8 n=4 {'w': 1},.,],}}", 1},
        GoodFile{"UpperTriangle", "0,5,0\n0,0,7\n0,0,0\n", "", "1-2:5 2-3:7 n=3", 1},
        GoodFile{"LowerTriangle", "0 0 0\n5 0 0\n0 7 0\n", "", "1-2:5 2-3:7 n=3", 1},
        GoodFile{"TrailingEmptyRows", "0,5,0\n5,0,7\n0,7,0\n,,\n,,\n", "", "1-2:5 2-3:7 n=3", 1},
        GoodFile{"TrailingEmptyColumns", "0,5,0,,\n5,0,7,,\n0,7,0,,\n", "", "1-2:5 2-3:7 n=3", 1},
        // Vertices without edges, as each form can say them, open with a
        // note that the graph has no edges.
        GoodFile{"EmptySquareOfSeparators", ",,\n,,\n,,\n", "", "n=3", 1},
        GoodFile{"MatrixOfZeros", "0 0\n0 0\n", "", "n=2", 1},
        GoodFile{"MatrixMarketNoEntries", "%%MatrixMarket matrix coordinate integer symmetric\n4 4 0\n", "", "n=4", 1},
        GoodFile{"DimacsNoArcs", "p sp 3 0\n", "", "n=3", 1},
        GoodFile{"PajekNoEdges", "*Vertices 3\n*Edges\n", "", "n=3", 1},
        GoodFile{"Decimals", "0.0,80.0,0\n8.0e+01,0,7.00\n0,7,0\n", "", "1-2:80 2-3:7 n=3", 1},
        GoodFile{"SemicolonDecimalCommas", ";31,0;\n31,0;;7,0\n;7,0;\n", "", "1-2:31 2-3:7 n=3", 1},
        // Edge lists.
        GoodFile{"EdgeListHeader", "source,target,weight\n1,2,5\n3,2,7\n", "", "1-2:5 2-3:7 n=3", 0},
        GoodFile{"EdgeListNoHeader", "1 2 5\n2 3 7\n", "", "1-2:5 2-3:7 n=3", 0},
        GoodFile{"EdgeListFourLines", "1 2 5\n2 3 7\n3 4 1\n4 1 2\n", "", "1-2:5 2-3:7 1-4:2 3-4:1 n=4", 0},
        GoodFile{"EdgeListTwiceSameWeight", "u v w\n1 2 5\n2 1 5\n4 3 1\n", "", "1-2:5 3-4:1 n=4", 0},
        GoodFile{"EdgeListOneEdgeFarVertex", "u\tv\tw\n1\t9999\t3\n", "", "1-9999:3 n=9999", 1, true},
        // In double quotes blanks are a name: " a" is not "a", and a tab
        // alone is a vertex, also on a line of its own.
        GoodFile{"EdgeListQuotedBlanksAreNames", "u,v,w\n\" a\",a,3\n\"\t\",a,2\n\"  \"\n", "",
                 "1-2:3 2-3:2 n=4  a,a,\t,  ", 1},
        GoodFile{"EdgeListHeaderAnyOrderAndCase", "Weight;To;From\n5;2;1\n", "", "1-2:5 n=2", 0},
        GoodFile{"EdgeListExtraColumnsIgnored", ",source,target,weight,color\n0,1,2,5,red\n1,2,3,7,blue\n", "",
                 "1-2:5 2-3:7 n=3", 1},
        GoodFile{"EdgeListFromZero", "0 1 5\n1 2 7\n2 3 1\n", "", "1-2:5 2-3:7 3-4:1 n=4", 1},
        GoodFile{"EdgeListGapsKeepNumbersAsAsked", "1 5 2\n5 9 3\n9 1 4\n1 7 1\n", "", "1-5:2 1-7:1 1-9:4 5-9:3 n=9", 1, true},
        GoodFile{"EdgeListGapsAsNames", "1 5 2\n5 9 3\n9 1 4\n1 7 1\n", "", "1-2:2 1-3:4 2-3:3 1-4:1 n=4 1,5,9,7", 1, false},
        // Ids that cannot be vertex numbers are names without a question.
        GoodFile{"EdgeListIdPastTheLimitIsAName", "1 10000 5\n2 3 1\n3 4 1\n4 5 1\n", "",
                 "1-2:5 3-4:1 4-5:1 5-6:1 n=6 1,10000,2,3,4,5", 1},
        GoodFile{"EdgeListIdsThatSpellOneNumber", "1 01 5\n01 1.0 7\n", "", "1-2:5 2-3:7 n=3 1,01,1.0", 1},
        GoodFile{"EdgeListHexIdsAreNames", "0x10 16 5\n16 x10 7\n", "", "1-2:5 2-3:7 n=3 0x10,16,x10", 1},
        // One policy in every list: self-loops left out, parallel edges at
        // their smallest weight, no weight is weight 1, each with a note.
        GoodFile{"EdgeListSelfLoopIgnored", "1 1 5\n1 2 5\n2 3 5\n3 4 1\n", "", "1-2:5 2-3:5 3-4:1 n=4", 1},
        GoodFile{"EdgeListParallelKeepsSmallest", "u,v,w\n1,2,5\n\n2,3,1\n2,1,6\n", "", "1-2:5 2-3:1 n=3", 1},
        GoodFile{"EdgeListUnweighted", "source,target\na,b\nb,c\n", "", "1-2:1 2-3:1 n=3 a,b,c", 2},
        GoodFile{"EdgeListVertexAlone", "u,v,w\n1,2,5\n3\n", "", "1-2:5 n=3", 0},
        GoodFile{"DimacsArcToItselfIgnored", "p sp 3 3\na 1 1 5\na 1 2 3\na 2 1 3\n", "gr", "1-2:3 n=3", 1},
        GoodFile{"GmlEdgeToItselfIgnored", "graph [\n node [ id 0 label \"a\" ]\n node [ id 1 label \"b\" ]\n edge [ source 0 target 0 ]\n]\n", "",
                 "n=2 a,b", 4},
        GoodFile{"GmlNonAsciiEntities", "graph [\n node [ id 0 label \"Z&#252;rich\" ]\n node [ id 1 label \"&#x41;\" ]\n edge [ source 0 target 1 weight 2 ]\n]\n", "",
                 "1-2:2 n=2 Z\xC3\xBCrich,A", 1},
        // Numbers in files are decimal; nan writes no edge.
        GoodFile{"MatrixNanNoEdge", "nan,5,nan\n5,nan,7\nnan,7,nan\n", "", "1-2:5 2-3:7 n=3", 0},
        GoodFile{"MatrixHexLabelsAreNames", ",xa,xb,xc\nxa,0,5,0\nxb,5,0,7\nxc,0,7,0\n", "", "1-2:5 2-3:7 n=3 xa,xb,xc", 1},
        GoodFile{"MatrixQuotedNames", ",\"a, b\",\"say \"\"hi\"\"\",\"two\nlines\"\n\"a, b\",,5,\n\"say \"\"hi\"\"\",5,,7\n\"two\nlines\",,7,\n",
                 "", "1-2:5 2-3:7 n=3 a, b,say \"hi\",two\nlines", 1},
        GoodFile{"EdgeListNames", "alice bob 3\nbob carol 4\ncarol dave 1\ndave alice 2\n", "",
                 "1-2:3 2-3:4 1-4:2 3-4:1 n=4 alice,bob,carol,dave", 1},
        GoodFile{"EdgeListDecimalWeights", "1 10 1e1\n2 3 7.0\n3 4 1\n4 5 2\n", "", "2-3:7 3-4:1 4-5:2 1-10:10 n=10", 2, true},
        GoodFile{"EdgeListSpreadsheetRows", "u,v,w\n1,2,5\n,,\n,,\n", "", "1-2:5 n=2", 1},
        // The other formats.
        GoodFile{"NetworkxLines", "1 2 {'weight': 80}\n2 3 {'weight': 7.0, 'color': 'red'}\n3 4 {}\n", "",
                 "1-2:80 2-3:7 3-4:1 n=4", 2},
        GoodFile{"MatrixMarketCoordinate",
                 "%%MatrixMarket matrix coordinate integer symmetric\n% c\n3 3 2\n2 1 5\n3 2 7\n", "mtx",
                 "1-2:5 2-3:7 n=3", 0},
        GoodFile{"MatrixMarketGeneralBothWays",
                 "%%MatrixMarket matrix coordinate real general\n3 3 4\n1 2 5.0\n2 1 5\n3 2 7\n2 3 7\n", "",
                 "1-2:5 2-3:7 n=3", 1},
        GoodFile{"MatrixMarketArraySymmetric",
                 "%%MatrixMarket matrix array integer symmetric\n3 3\n0\n5\n0\n0\n7\n0\n", "", "1-2:5 2-3:7 n=3", 0},
        GoodFile{"MatrixMarketPattern", "%%MatrixMarket matrix coordinate pattern symmetric\n3 3 2\n2 1\n3 2\n", "",
                 "1-2:1 2-3:1 n=3", 1},
        GoodFile{"Dimacs", "c x\np sp 3 4\na 1 2 5\na 2 1 5\na 2 3 7\na 3 2 7\n", "gr", "1-2:5 2-3:7 n=3", 0},
        GoodFile{"Gml", "graph [\n directed 0\n node [ id 0 label \"a\" ]\n node [ id 1 label \"b\" ]\n edge [ source 0 "
                        "target 1 weight 4 ]\n]\n",
                 "gml", "1-2:4 n=2 a,b", 1},
        GoodFile{"GmlIdsFromZeroShifted", "graph [\n node [ id 0 ]\n node [ id 2 ]\n edge [ source 2 target 0 ]\n]\n", "gml",
                 "1-3:1 n=3", 2, true},
        GoodFile{"Pajek", "*Vertices 3\n1 \"x y\"\n2 \"z\"\n3 \"w\"\n*Edges\n1 2 5\n3 2 7\n", "", "1-2:5 2-3:7 n=3 x y,z,w",
                 1},
        // A quote in a label ends nothing: a Pajek line is one line.
        GoodFile{"PajekEscapedQuoteInALabel", "*Vertices 3\n1 \"\\\"\"\n2 \"z\"\n3 \"w\"\n*Edges\n1 2 5\n3 2 7\n", "",
                 "1-2:5 2-3:7 n=3 \",z,w", 1},
        GoodFile{"GraphmlOnlyNumericAttribute",
                 "<?xml version='1.0'?><graphml><key id='d1' for='edge' attr.name='cost' attr.type='double'/><graph "
                 "edgedefault='undirected'><node id='1'/><node id='2'/><edge source='1' target='2'><data "
                 "key='d1'>4.0</data></edge></graph></graphml>",
                 "", "1-2:4 n=2", 2},
        GoodFile{"Utf16", std::string("\xFF\xFE" "1\0 \0" "2\0 \0" "5\0\n\0" "2\0 \0" "3\0 \0" "7\0\n\0", 26), "",
                 "1-2:5 2-3:7 n=3", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// One file that must be refused, with the exact words of the refusal.
struct BadFile {
    const char* name;
    // Holds its length as well, since the zero-byte case would otherwise end at the very byte it
    // is about.
    std::string text;
    const char* ext;
    // The whole text of the error, without a file name in it. The part in brackets at the end,
    // such as "(read as an edge list)", names the format the reader had settled on, so the table
    // also pins how each broken file was classified.
    const char* message;
};

// Without this, test lists and failures would print the raw bytes, which for some cases are 100000
// commas or a binary header.
void PrintTo(const BadFile& f, std::ostream* os) { *os << f.name; }

class BadFileTest : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadFileTest, SaysWhatAndWhere)
{
    try {
        // Reaching the next line is a failure in itself. That covers a file that reads as some
        // graph as well as one that only raises a question, because neither throws.
        const ReadOutcome r = read(GetParam().text, GetParam().ext);
        ADD_FAILURE() << "read without error: " << edges(r);
    } catch (const GraphFileError& e) {
        // Compares the complete message, so wording, punctuation and the line and field numbers
        // are all part of what is kept. An exception of another type is not caught here and fails
        // the case through the test framework.
        EXPECT_STREQ(e.what(), GetParam().message);
    }
}

// Builds inputs too long to type: 10000 short lines to pass the limit of 9999 vertices by one, and
// 70 opening and closing tags to pass the depth limit of 64.
std::string repeated(std::string_view line, int times)
{
    std::string s;
    for (int k = 0; k < times; ++k) s += line;
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    GraphReader, BadFileTest,
    ::testing::Values(
        BadFile{"NotAWeight", "# c\n,1,2\n1,,12000\n2,12000,\n", "",
                "line 3, field 3: \"12000\" is not a weight from 1 to 9999 (read as a weight matrix)."},
        BadFile{"NotWhole", "0,12.5\n12.5,0\n", "",
                "line 1, field 2: \"12.5\" is not a whole number; weights are whole numbers from 1 to 9999 (read as a "
                "weight matrix)."},
        BadFile{"Ragged", ",1,2,5\n1,\n2,,,\n5,,,\n", "",
                "has ragged lines: line 2 has 2 fields, line 3 has 4 fields; every line of a matrix has one field per "
                "vertex (read as a weight matrix)."},
        BadFile{"LabelsDiffer", "node,a,b,c\na,,1,\nb,1,,\nd,,,\n", "",
                "line 1 and the first column hold labels, but the first row labels \"a\", \"b\", \"c\" but the first "
                "column labels \"a\", \"b\", \"d\"; both must label the same vertices. Correct the labels and open the "
                "file again (read as a weight matrix)."},
        BadFile{"HexInAFile", ",16\n0x10,\n", "",
                "line 2, field 1: \"0x10\" is not a weight from 1 to 9999 (numbers in files are written in decimal "
                "digits) (read as a weight matrix)."},
        BadFile{"MatrixMarketStoredZero", "%%MatrixMarket matrix coordinate integer general\n3 3 1\n1 2 0\n", "",
                "line 3, field 3: \"0\" is not a weight from 1 to 9999 (read as a Matrix Market file)."},
        BadFile{"DimacsMaxFlow", "p max 3 1\na 1 2 5\n", "",
                "line 1: \"p max 3 1\" is a DIMACS \"max\" problem, not a shortest-path one (\"p sp\"); its lines "
                "mean other things than weights, so write the graph as \"p sp VERTICES ARCS\" with \"a FROM TO "
                "WEIGHT\" lines, or as an edge list (read as a DIMACS shortest-path file)."},
        BadFile{"Dot", "graph {\n a -- b [weight=3];\n}\n", "",
                "is a DOT (Graphviz) file, which Velorn does not read; write the graph as GraphML instead (NetworkX: "
                "write_graphml; igraph: write_graphml) and open that"},
        BadFile{"EdgeWeightZero", "1 2 5\n2 3 0\n3 4 1\n4 5 1\n", "",
                "line 2, field 3: \"0\" is not a weight from 1 to 9999 (read as an edge list)."},
        // The misread of before: a decimal weight on the first line is no header.
        BadFile{"FirstLineDecimalIsAnEdge", "1 10 10.5\n2 3 7\n3 4 1\n4 5 1\n", "",
                "line 1, field 3: \"10.5\" is not a whole number; weights are whole numbers from 1 to 9999 (read as "
                "an edge list)."},
        BadFile{"TooManyVertices", repeated(",\n", 10000), "",
                "holds a matrix of 10000 vertices; at most 9999 are possible (read as a weight matrix)."},
        // Nothing to read: a list gives no vertex without an edge; separators
        // give a graph only as the square a table without weights saves.
        BadFile{"EdgeListHeaderOnly", "u,v,w\n", "",
                "holds no edges, only a header; an edge list gives the graph by its edges, one on each line (read as "
                "an edge list)."},
        // One named vertex and a loop: a second vertex was made up for it,
        // labelled by its number, which could be the first one's name.
        BadFile{"EdgeListOneNamedVertex", "a a {'weight': 7}\n", "",
                "names 1 vertex (\"a\"); a graph needs at least 2 (read as a NetworkX edge list)."},
        BadFile{"EdgeListEmptyFieldsOnly", "source,target,weight\n,,\n , ,\n", "",
                "holds no edges, only lines of empty fields; an edge list gives the graph by its edges, one on each "
                "line (read as an edge list)."},
        BadFile{"CommasOnly", ",,,,,,\n,,,,,,\n", "",
                "holds no weights, only separators, and its lines make no square; a graph of N vertices without "
                "edges is N lines of N empty fields (read as a weight matrix)."},
        BadFile{"OneLineOfCommas", std::string(100000, ','), "",
                "holds no weights, only separators; a graph of N vertices without edges is N lines of N empty "
                "fields (read as a weight matrix)."},
        BadFile{"OneVertex", "5\n", "", "holds a matrix of 1 vertex; a graph needs at least 2 (read as a weight matrix)."},
        BadFile{"Empty", "", "", "holds no weights (read as a weight matrix)."},
        BadFile{"ZeroByte", std::string("1,2\n2,\0,\n", 9), "", "is not a text file (line 2 holds a zero byte)"},
        BadFile{"NotUtf8", "1,2\n\xFF\xFE,\n", "", "is not UTF-8 text (line 2); save it as UTF-8 and open it again"},
        BadFile{"Xlsx", "PK\x03\x04rest", "xlsx",
                "is an Excel workbook, not text; save it as CSV (comma-separated values) from your spreadsheet first, "
                "then open that file"},
        BadFile{"Pdf", "%PDF-1.7\n", "pdf",
                "is a PDF document, not text; Velorn reads graphs as text (a weight matrix or an edge list): export "
                "the table as CSV from the program that made the PDF"},
        BadFile{"Png", "\x89PNG\r\n\x1A\nxx", "",
                "is a PNG image, not text; Velorn reads graphs as text: type the weights in, or save them from your "
                "spreadsheet as CSV and open that file"},
        BadFile{"MatrixMarketNotSquare", "%%MatrixMarket matrix coordinate integer general\n3 4 0\n", "",
                "is a 3 x 4 matrix; the weights of a graph are a square matrix (read as a Matrix Market file)."},
        BadFile{"MatrixMarketCutShort", "%%MatrixMarket matrix coordinate integer general\n3 3 3\n1 2 5\n2 1 5\n", "",
                "holds 2 entries, but its size line promises 3; the file may have been cut short (read as a Matrix "
                "Market file)."},
        BadFile{"MatrixMarketComplex", "%%MatrixMarket matrix coordinate complex general\n2 2 0\n", "",
                "line 1: a complex matrix holds no weights Velorn can read; weights are whole numbers (integer, real "
                "or pattern) (read as a Matrix Market file)."},
        BadFile{"DimacsNoProblemLine", "a 1 2 5\n", "gr",
                "line 1: an arc before the \"p sp\" line that gives the count of vertices (read as a DIMACS "
                "shortest-path file)."},
        BadFile{"GraphmlDoctype",
                "<?xml version='1.0'?><!DOCTYPE graphml [<!ENTITY x 'y'>]><graphml><graph/></graphml>", "",
                "line 1 holds a document type declaration (<!DOCTYPE ...>), which Velorn does not read for safety; "
                "remove it and open the file again (read as a GraphML file)."},
        BadFile{"GraphmlUnknownEntity", "<graphml><graph><node id='&x;'/></graph></graphml>", "",
                "line 1 holds the entity &x;, which XML does not define (read as a GraphML file)."},
        BadFile{"GraphmlTooDeep", "<graphml>" + repeated("<a>", 70) + repeated("</a>", 70) + "</graphml>", "",
                "line 1 holds elements nested more than 64 deep (read as a GraphML file)."},
        BadFile{"OtherXml", "<?xml version='1.0'?><svg></svg>", "",
                "is an XML file but not GraphML (it has no <graphml> element); Velorn reads GraphML, GML, Pajek, "
                "Matrix Market, DIMACS, LGL, NumPy .npy, SciPy .npz and delimited text"},
        BadFile{"MtxWithoutHeader", "1 2 3\n", "mtx", "is not a Matrix Market file: it does not start with \"%%MatrixMarket\""},
        // Three lines of three fields: the edge list's error where the
        // lines make no matrix, else the matrix's.
        BadFile{"ThreeLinesBadWeight", "1,2,3\n2,3,x\n3,1,2\n", "",
                "line 2, field 3: \"x\" is not a weight from 1 to 9999 (read as a weight matrix)."},
        // The vertex limits, worded alike by every format.
        BadFile{"PajekTooManyVertices", "*Vertices 10000\n*Edges\n", "",
                "has 10000 vertices; at most 9999 are possible (read as a Pajek file)."},
        BadFile{"MatrixMarketOneVertex", "%%MatrixMarket matrix coordinate integer general\n1 1 0\n", "",
                "is a matrix of 1 vertices; a graph needs at least 2 (read as a Matrix Market file)."},
        BadFile{"DimacsOneVertex", "p sp 1 0\n", "gr",
                "line 1: a graph needs at least 2 vertices (read as a DIMACS shortest-path file)."},
        BadFile{"GmlUnknownNode", "graph [\n node [ id 0 ]\n edge [ source 0 target 7 ]\n]\n", "",
                "line 3: the edge names the node \"7\", which the file does not hold (read as a GML file)."},
        BadFile{"GraphmlTwoNodesOneName",
                "<graphml><key id='n' for='node' attr.name='name' attr.type='string'/><graph><node id='a'><data "
                "key='n'>x</data></node><node id='b'><data key='n'>x</data></node></graph></graphml>",
                "", "gives two nodes the same name; each vertex needs a name of its own (read as a GraphML file)."},
        BadFile{"GraphmlZeroWeight",
                "<graphml><key id='w' for='edge' attr.name='weight' attr.type='int'/><graph><node id='a'/><node "
                "id='b'/><edge source='a' target='b'><data key='w'>0.0</data></edge></graph></graphml>",
                "", "line 1: the edge's \"weight\" \"0.0\" is not a weight from 1 to 9999 (a whole number) (read as a "
                    "GraphML file)."},
        BadFile{"PajekVertexOutside", "*Vertices 3\n*Edges\n1 4 2\n", "",
                "line 3: vertex 4 is not among the vertices 1 to 3 (read as a Pajek file)."},
        BadFile{"NetworkxFraction", "1 2 {'weight': 0.5}\n2 3 {}\n", "",
                "line 1, field 3: \"0.5\" is not a whole number; weights are whole numbers from 1 to 9999 (read as a "
                "NetworkX edge list)."}),
    [](const auto& info) { return std::string(info.param.name); });

// Each reading says which format it read, as the messages name it.
TEST(GraphReader, EachReadingNamesTheFormatItRead)
{
    // One small valid file for each format, without an ending to help. The second value is the
    // name the reader reports, which for DIMACS is shorter than the "DIMACS shortest-path file" of
    // its error messages.
    const std::pair<const char*, const char*> cases[] = {
        {",5\n5,\n", "weight matrix"},
        {"u,v,w\n1,2,5\n", "edge list"},
        {"1 2 {'weight': 5}\n", "NetworkX edge list"},
        {"%%MatrixMarket matrix coordinate integer symmetric\n2 2 1\n2 1 5\n", "Matrix Market file"},
        {"p sp 2 1\na 1 2 5\n", "DIMACS file"},
        {"<graphml><graph><node id='a'/><node id='b'/></graph></graphml>", "GraphML file"},
        {"graph [\n node [ id 1 ]\n node [ id 2 ]\n]\n", "GML file"},
        {"*Vertices 2\n*Edges\n1 2 5\n", "Pajek file"},
    };
    for (const auto& [text, format] : cases) EXPECT_EQ(read(text).format, format) << text;
}

// The format is told from the first megabyte; a matrix of long names has
// its second line cut there, and three fields on the first line are no
// sign of an edge list then.
TEST(GraphReader, AMatrixWhoseSecondLineRunsPastTheStartLookedAtStaysAMatrix)
{
    // The length is chosen to put the cut inside the second line. The name has 1048560 characters,
    // so the first line with its two commas, the "y" and the line break takes 1048564 bytes. That
    // leaves 12 bytes of the first 1048576 for the second line: all of them "x", with no separator
    // yet in sight.
    const std::string name((size_t(1) << 20) - 16, 'x');
    const ReadOutcome r = read("," + name + ",y\n" + name + ",,5\ny,5,\n");
    EXPECT_EQ(r.format, "weight matrix");
    // The long name and "y" are labels, so the graph has two vertices and its one edge carries the
    // 5. Taken as an edge list, the same first line would have looked like three columns.
    EXPECT_EQ(r.graph.weight(1, 2), 5);
    // The name must come through whole, although it is far longer than what was left of the start
    // when its second copy was cut.
    EXPECT_EQ(r.names.label(1), name);
}

// ---------------------------------------------------------------- questions

TEST(GraphReader, ShuffledNumericLabelsAskOnceAndEachAnswerReads)
{
    // NetworkX's adjacency in the order edges were read: the first row and
    // column are 1 .. 3 in another order, which could also be weights.
    const std::string text = ",2,1,3\n2,0,4,5\n1,4,0,0\n3,5,0,0\n";
    // No answer is given here, so the doubt has to come back as a question.
    const ReadOutcome asked = read(text);
    ASSERT_TRUE(asked.question);
    EXPECT_EQ(asked.question->kind, ReadQuestion::Labels);
    // The three escaped bytes are the UTF-8 form of the ellipsis in "1 … 3". Only the start of the
    // sentence is compared; the rest may change.
    EXPECT_TRUE(asked.question->text.starts_with("Read the first row and column as vertex labels 1 \xE2\x80\xA6 3?"))
        << asked.question->text;
    // The order matters: callers answer by the index of an option, so labels must stay at 0 and
    // weights at 1. The counts differ by one because the label row and column hold no vertex of
    // their own.
    EXPECT_EQ(asked.question->options, (std::vector<std::string>{"Labels (3 vertices)", "Weights (4 vertices)"}));
    // As labels, the columns stand for vertices 2, 1 and 3. The row labelled 2 holds 0, 4, 5,
    // which gives 2-1 the weight 4 and 2-3 the weight 5. The vertices go to their numbered places,
    // so no names are kept.
    EXPECT_EQ(edges(read(text, "", true)), "1-2:4 2-3:5 n=3");
    // As weights, the same first row belongs to vertex 1 and holds nothing, 2, 1, 3, which gives
    // 1-2:2, 1-3:1 and 1-4:3. The remaining rows add 2-3:4 and 2-4:5, for four vertices in all.
    EXPECT_EQ(edges(read(text, "", false)), "1-2:2 1-3:1 2-3:4 1-4:3 2-4:5 n=4");
    // In order, or not readable as weights: no question.
    // Not readable as weights (the first row and column differ): labels.
    const ReadOutcome labelled = read(",2,1,3\n1,4,0,0\n2,0,4,5\n3,5,0,0\n");
    // Here the columns run 2, 1, 3 and the rows 1, 2, 3. Cells are matched by label and not by
    // position, so the graph is the same as in the labels answer above.
    EXPECT_FALSE(labelled.question);
    EXPECT_EQ(edges(labelled), "1-2:4 2-3:5 n=3");
}

// Each doubt is a question, and each answer gives its own graph.
TEST(GraphReader, EveryDoubtIsAQuestionAndEveryAnswerIsObeyed)
{
    // One doubtful file, the kind of question it must raise, and the graph that follows from one
    // of the answers.
    struct Case {
        const char* name;
        const char* text;
        ReadQuestion::Kind kind;
        // Index into the options of the question, in the order they are offered. Files with two
        // entries in the table are answered once with 0 and once with 1.
        size_t option;
        const char* answered;
    };
    // Where the two directions of an edge differ, the smaller weight is kept: the matrix with 5
    // one way and 3 the other gives 1-2:3, and the arcs 4 and 3 give 1-2:3 as well. A direction
    // without a weight does not count as smaller: 4 to 2 holds 3 while 2 to 4 holds 0, and the
    // result is 2-4:3.
    const Case cases[] = {
        // Labels 10, 20, 30 around an empty corner (pandas), or 1 .. 2 around "0".
        {"PandasIds", ",10,20,30\n10,0,5,0\n20,5,0,7\n30,0,7,0\n", ReadQuestion::Labels, 0, "1-2:5 2-3:7 n=3 10,20,30"},
        {"PandasIdsAsWeights", ",10,20,30\n10,0,5,0\n20,5,0,7\n30,0,7,0\n", ReadQuestion::Labels, 1,
         "1-2:10 1-3:20 2-3:5 1-4:30 3-4:7 n=4"},
        {"ZeroCorner", "0 1 2\n1 0 3\n2 3 0\n", ReadQuestion::Labels, 1, "1-2:1 1-3:2 2-3:3 n=3"},
        {"IdsWithGapsAsNames", "10 20 5\n20 30 7\n", ReadQuestion::Ids, 0, "1-2:5 2-3:7 n=3 10,20,30"},
        {"IdsWithGapsAsNumbers", "10 20 5\n20 30 7\n", ReadQuestion::Ids, 1, "10-20:5 20-30:7 n=30"},
        {"GraphmlIds", "<graphml><graph><node id='10'/><node id='30'/><edge source='10' target='30'/></graph></graphml>",
         ReadQuestion::Ids, 0, "1-2:1 n=2 10,30"},
        {"DirectedGraphml",
         "<graphml><graph edgedefault='directed'><node id='a'/><node id='b'/><edge source='a' target='b'/></graph></graphml>",
         ReadQuestion::Directed, 0, "1-2:1 n=2 a,b"},
        {"DirectedMatrix", ",5,\n3,,7\n,7,\n", ReadQuestion::Directed, 0, "1-2:3 2-3:7 n=3"},
        {"DirectedMatrixOneSided", "0,5,0,0\n5,0,0,0\n0,0,0,0\n0,3,0,0\n", ReadQuestion::Directed, 0, "1-2:5 2-4:3 n=4"},
        {"DirectedMatrixMarket", "%%MatrixMarket matrix coordinate integer general\n3 3 2\n1 2 5\n2 1 6\n",
         ReadQuestion::Directed, 0, "1-2:5 n=3"},
        {"PajekArcs", "*Vertices 2\n*Arcs\n1 2 4\n2 1 3\n", ReadQuestion::Directed, 0, "1-2:3 n=2"},
        {"DimacsOneWay", "p sp 3 2\na 1 2 5\na 2 3 7\n", ReadQuestion::Directed, 0, "1-2:5 2-3:7 n=3"},
    };
    for (const Case& c : cases) {
        std::string bytes = c.text;
        const ReadOutcome asked = readGraphText(bytes, "", {});
        // An assertion, since the question is dereferenced right below. It ends the whole loop, so
        // the cases after a failing one are not run.
        ASSERT_TRUE(asked.question) << c.name << ": " << edges(asked);
        EXPECT_EQ(asked.question->kind, c.kind) << c.name;
        EXPECT_TRUE(asked.question->text.ends_with(".")) << c.name;
        ReadAnswers a;
        // Turns the chosen option into the matching field of the answers, going by the kind of the
        // question. The loop therefore needs no branch for labels, ids or direction.
        a.answer(*asked.question, c.option);
        // The buffer is filled again because the first reading had it; the second must start from
        // the same bytes.
        bytes = c.text;
        const ReadOutcome r = readGraphText(bytes, "", a);
        // One answer has to settle the file. A second question after it would mean that two doubts
        // hide in one case.
        ASSERT_FALSE(r.question) << c.name;
        EXPECT_EQ(edges(r), c.answered) << c.name;
        // After an answer about ids or direction the reading must still tell the user in a note
        // what was done to the graph. Label answers are not held to that here, since a matrix read
        // plainly as weights has nothing to explain.
        if (c.kind != ReadQuestion::Labels) {
            EXPECT_FALSE(r.notes.empty()) << c.name;
        }
    }
}

// --labels is obeyed also where the reader sees no doubt.
TEST(GraphReader, TheLabelsAnswerIsObeyedWithoutADoubt)
{
    // The first row and column are 1, 2, 3 in order, which without an answer are taken as labels
    // and give three vertices. With false they count as weights: the first row gives 1-2:1, 1-3:2
    // and 1-4:3, and the graph has four vertices.
    EXPECT_EQ(edges(read(",1,2,3\n1,,2,\n2,2,,9\n3,,9,\n", "", false)), "1-2:1 1-3:2 2-3:2 1-4:3 3-4:9 n=4");
    // The opposite case: a symmetric block that looks like plain weights. With true, 5, 9 and 2
    // become the labels, and because they are not the numbers 1 to 3 they are kept as names. The
    // inner cells 3, 4 and 7 are the edges.
    EXPECT_EQ(edges(read("nan 5 9 2\n5 nan 3 4\n9 3 nan 7\n2 4 7 nan\n", "", true)), "1-2:3 1-3:4 2-3:7 n=3 5,9,2");
    // Without a corner cell the first line has three fields and the others four. That fits only a
    // row of labels, so insisting on weights leaves no matrix to read.
    EXPECT_THROW(read("1;2;3\n1;;2;\n2;2;;9\n3;;9;\n", "", false), GraphFileError);
    // Insisting on labels would name two vertices "5" here, so the answer is refused and not
    // quietly dropped.
    EXPECT_THROW(read("0,5,5\n5,0,7\n5,7,0\n", "", true), GraphFileError);
}

TEST(GraphReader, SeveralNumericGraphmlAttributesAskWhichIsTheWeight)
{
    // Both attributes belong to edges and hold numbers, and neither is called "weight", so nothing
    // in the file decides between them. The single edge has 3 in one and 7 in the other, which
    // lets the result show which was used.
    const std::string text =
        "<graphml><key id='a' for='edge' attr.name='cost' attr.type='int'/><key id='b' for='edge' attr.name='km' "
        "attr.type='double'/><graph><node id='x'/><node id='y'/><edge source='x' target='y'><data key='a'>3</data><data "
        "key='b'>7</data></edge></graph></graphml>";
    std::string bytes = text;
    const ReadOutcome asked = readGraphText(bytes, "", {});
    ASSERT_TRUE(asked.question);
    // The options are the attribute names in double quotes, in the order the file declares them,
    // so index 1 below picks "km".
    EXPECT_EQ(asked.question->options, (std::vector<std::string>{"\"cost\"", "\"km\""}));
    ReadAnswers a;
    a.answer(*asked.question, 1);
    bytes = text;
    // The weight 7 proves that the second attribute was read; with "cost" it would be 3.
    EXPECT_EQ(edges(readGraphText(bytes, "", a)), "1-2:7 n=2 x,y");
}

TEST(GraphReader, PastedBlockWithLabelsBecomesThePlainBlockOfItsVertices)
{
    // unlabelBlock reports in two ways. A returned block means the labels were taken off. No block
    // means either that the text can be pasted as it is or that a question must be asked first,
    // and only this variable tells the two apart, so callers must look at both.
    std::optional<ReadQuestion> q;
    // A spreadsheet block with its vertex-number row and column (the misread
    // of before: N + 1 vertices).
    std::optional<UnlabelledBlock> b = unlabelBlock("\t1\t2\t3\n1\t\t5\t\n2\t5\t\t7\n3\t\t7\t\n", {}, q);
    // The block is dereferenced below, so the test stops here if there is none.
    ASSERT_TRUE(b);
    EXPECT_FALSE(q);
    EXPECT_EQ(b->n, 3);
    // The label row and column are gone, and three rows of three cells remain. Empty cells stay as
    // empty fields, so each line still has its two tabs.
    EXPECT_EQ(b->text, "\t5\t\n5\t\t7\n\t7\t\n");
    // Names, rows in another order, decimal commas.
    b = unlabelBlock(";x;y\ny;4,0;\nx;;4,0\n", {}, q);
    ASSERT_TRUE(b);
    // The columns are x, y and the rows y, x. The result puts the rows in column order: x has
    // nothing and 4.0, y has 4.0 and nothing. The decimal comma has become a point and the
    // semicolons tabs.
    EXPECT_EQ(b->text, "\t4.0\n4.0\t\n");
    EXPECT_EQ(b->names, VertexNames({"x", "y"}));
    // Numbers in another order that could be weights: asked.
    b = unlabelBlock("\t2\t1\t3\n2\t0\t4\t5\n1\t4\t0\t0\n3\t5\t0\t0\n", {}, q);
    // No block and a question: the caller has to ask before it pastes anything.
    EXPECT_FALSE(b);
    ASSERT_TRUE(q);
    ReadAnswers no;
    no.labels = false;
    // Cleared so that the check after the next call sees what that call did and not the question
    // left by the one before.
    q.reset();
    // With the answer "weights" the block is already plain, so there is nothing to take off and
    // nothing more to ask. Again no block is returned, this time with the question empty.
    EXPECT_FALSE(unlabelBlock("\t2\t1\t3\n2\t0\t4\t5\n1\t4\t0\t0\n3\t5\t0\t0\n", no, q));
    EXPECT_FALSE(q);
    // A plain block pastes as it is.
    EXPECT_FALSE(unlabelBlock("1\t2\t3\n4\t5\t6\n7\t8\t9\n", {}, q));
}

// ---------------------------------------------------------------- safe reading

// Content that changes after its first read: the next read comes from
// another version, and so does the stamp.
class ChangingSource : public ByteSource {
public:
    // Hands out at most 4 bytes at a time, so reading even the short first text takes more than
    // one call, and the change falls in the middle of a single pass.
    size_t read(char* buf, size_t cap) override
    {
        // The first call uses the old text and later calls the new one, while the position runs
        // on. The reader gets ",5\n5" from the old text and then continues at offset 4 of the new,
        // a mixture that neither version ever held.
        const std::string& now = reads_++ == 0 ? before_ : after_;
        // The inner minimum keeps the subtraction from wrapping round to a huge size if the
        // position lies beyond the end of the current text. At the end the result is 0, which
        // tells the reader that nothing is left.
        const size_t n = std::min({cap, now.size() - std::min(pos_, now.size()), size_t(4)});
        std::memcpy(buf, now.data() + pos_, n);
        pos_ += n;
        return n;
    }
    // Changes as soon as one read has happened. A reader that takes the stamp before reading and
    // again afterwards sees "v1" and "v2" and can tell that the bytes do not belong together.
    std::string stamp() const override { return reads_ == 0 ? "v1" : "v2"; }

private:
    // Each text is a proper matrix by itself, of 2 and of 4 vertices, so what has to be refused is
    // the mixing and not a fault in either version.
    std::string before_ = ",5\n5,\n", after_ = ",5,7,1\n5,,7,1\n7,7,,1\n1,1,1,\n";
    size_t reads_ = 0, pos_ = 0;
};

TEST(GraphReader, ASourceThatChangesWhileReadGivesAnErrorAndNoGraph)
{
    ChangingSource source;
    try {
        // The result is dropped on purpose: the call has to throw, and the failure on the next
        // line is reached only if it does not.
        readGraph(source);
        ADD_FAILURE();
    } catch (const GraphFileError& e) {
        // The last sentence is a promise to the user that the graph already open is untouched, so
        // it belongs to the text that is compared.
        EXPECT_STREQ(e.what(), "changed while it was read (another program is writing it?); wait until it is saved "
                               "completely and open it again. Nothing was changed.");
    }
}

TEST(GraphReader, AFileThatGrowsAfterOpeningGivesAnError)
{
    const std::string path = ::testing::TempDir() + "velorn-growing.csv";
    // The stream is a temporary, closed at the end of the statement, so its 6 bytes are in the
    // file before it is opened below.
    std::ofstream(path) << ",5\n5,\n";
    FileSource source(path);
    // The file grows after the source was opened and before anything is read from it. This stream
    // is a temporary too, so the 100000 added bytes are written out by the time readAllBytes
    // starts.
    std::ofstream(path, std::ios::app) << std::string(100000, ',');
    EXPECT_THROW(readAllBytes(source), GraphFileError);
    // Reached also when the expectation above fails, because EXPECT does not leave the test, so no
    // file stays behind in the temporary directory.
    std::remove(path.c_str());
}

TEST(GraphReader, PipesAndFifosAreReadToTheirEnd)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // More than a pipe holds at once, so the reader waits for the writer.
    std::string text = "u,v,w\n";
    // 9998 edges form a chain from 1 to 9999, which is the largest vertex count. Most lines take
    // 12 bytes, which makes over 100 KB in total.
    for (int k = 1; k < 9999; ++k) text += std::to_string(k) + "," + std::to_string(k + 1) + ",3\n";
    // The writing needs a thread of its own: with nobody reading, write would block once the pipe
    // is full, and the test would never get to the read.
    std::thread writer([&] {
        size_t at = 0;
        while (at < text.size()) {
            // A write to a pipe may take fewer bytes than offered, so the loop goes on from what
            // was really written. Closing the descriptor afterwards is what lets the reader see
            // the end; while a write end is open, it would wait for more.
            const ssize_t n = ::write(fds[1], text.data() + at, std::min<size_t>(4096, text.size() - at));
            if (n <= 0) break;
            at += static_cast<size_t>(n);
        }
        ::close(fds[1]);
    });
    // The read end is opened through a path, as a shell does when it passes a pipe as a file
    // argument. Such a file has no size known in advance, so it can only be read until it ends.
    const WeightsFile w = readWeightsFile("/dev/fd/" + std::to_string(fds[0]));
    // Joined before the read end is closed: a writer still at work on a pipe without readers would
    // be stopped by a signal, and the whole test program with it.
    writer.join();
    ::close(fds[0]);
    // readWeightsFile reports failure in this text and does not throw, so an empty string stands
    // for success.
    EXPECT_EQ(w.error, "");
    EXPECT_EQ(w.graph.n, 9999);
    EXPECT_EQ(w.graph.edgeCount(), 9998);
}

// The number of vertices must not decide how much memory a small file costs: a full table for 9999
// vertices would have almost 100 million cells, for four edges.
TEST(GraphReader, ATinyListNamingVertex9999StaysSmall)
{
    std::string bytes = "1 9999 4\n2 3 5\n3 4 6\n4 5 7\n";
    ReadAnswers numbers;
    // The ids leave a gap between 5 and 9999. Without this answer they would not simply be taken
    // as numbers, and the graph would not have 9999 vertices.
    numbers.idsAreNumbers = true;
    const ReadOutcome r = readGraphText(bytes, "", numbers);
    EXPECT_EQ(r.graph.n, 9999);
    // The graph has to hold its edges as a list here and not as a full table.
    EXPECT_FALSE(r.graph.dense());
    EXPECT_EQ(r.graph.edges.size(), 4u);
    // The same graph must also reach the input table correctly from its list form. The table is
    // started and given its vertex count first, then filled.
    MatrixTables t;
    startUp(t);
    applyVertexCount(t, "9999");
    loadGraph(t.StringGrid1, r.graph);
    // Both halves of the table are checked, because one stored edge has to appear in two cells.
    // The far corner is tried as well as an edge near the start.
    EXPECT_EQ(t.StringGrid1.text(9999, 1), "4");
    EXPECT_EQ(t.StringGrid1.text(1, 9999), "4");
    EXPECT_EQ(t.StringGrid1.text(3, 2), "5");
}

// The sizes an array file declares are checked before anything is read or
// unpacked: a shape whose values cannot be in the file (also one whose
// count passes any integer), a member claiming more bytes than its packed
// bytes can give, and offsets past the end of the archive.
TEST(GraphReader, ArraySizesAreCheckedBeforeAnythingIsRead)
{
    // The first shape needs 9 values of 8 bytes, 72 in all. The second needs about 10 to the 27th
    // values, far past what 64 bits can count, so a plain product of the sides would wrap round
    // and might look small enough.
    for (const std::vector<int64_t>& shape :
         {std::vector<int64_t>{3, 3}, std::vector<int64_t>{999999999, 999999999, 999999999}}) {
        // A correct header followed by the bytes of a single value, so the shape is the only thing
        // that is wrong.
        const std::string npy = npyHeader("<f8", shape) + std::string(8, '\0');
        try {
            read(npy, "npy");
            ADD_FAILURE() << shape[0];
        } catch (const GraphFileError& e) {
            // Only the telling part of the message is looked for, which leaves the rest of the
            // sentence free.
            EXPECT_NE(std::string(e.what()).find("fewer values than its shape"), std::string::npos) << e.what();
        }
    }
    // A zip archive of one deflated member, its sizes and offset as given.
    auto zip = [](uint32_t packed, uint32_t size, uint32_t offset) {
        // Zip stores its numbers with the lowest byte first. This appends the given count of
        // bytes: 20 in two bytes becomes 14 00 in hex.
        auto le = [](std::string& s, uint64_t v, int bytes) {
            for (int k = 0; k < bytes; ++k) s += static_cast<char>(v >> (8 * k) & 0xFF);
        };
        const std::string name = "a.npy";
        std::string z;
        // The header in front of the member. The method is 8, deflate, so the reader has to think
        // about unpacking and cannot take the bytes as they are.
        le(z, 0x04034b50, 4), le(z, 20, 2), le(z, 0, 2), le(z, 8, 2), le(z, 0, 4), le(z, 0, 4);
        le(z, packed, 4), le(z, size, 4), le(z, name.size(), 2), le(z, 0, 2);
        // Sixteen filler bytes stand where the packed data belongs. They need not unpack to
        // anything, because the declared sizes must lead to a refusal before that is tried.
        z += name + std::string(16, 'x');
        // Noted before the directory is appended, since the closing record has to say where the
        // directory starts.
        const size_t dir = z.size();
        // The directory repeats the sizes from the first header and adds the offset of the member.
        // Both places carry the same values, so the refusal comes from the values and not from a
        // contradiction between them.
        le(z, 0x02014b50, 4), le(z, 20, 2), le(z, 20, 2), le(z, 0, 2), le(z, 8, 2), le(z, 0, 4), le(z, 0, 4);
        le(z, packed, 4), le(z, size, 4), le(z, name.size(), 2), le(z, 0, 2), le(z, 0, 2), le(z, 0, 2), le(z, 0, 2);
        le(z, 0, 4), le(z, offset, 4);
        z += name;
        // Measured before the closing record is added, which is not part of the directory.
        const size_t dirSize = z.size() - dir;
        // The closing record names one member and the true size and place of the directory. An
        // archive reader finds its way in from here, so this part has to be right for the faulty
        // values to be reached at all.
        le(z, 0x06054b50, 4), le(z, 0, 2), le(z, 0, 2), le(z, 1, 2), le(z, 1, 2), le(z, dirSize, 4), le(z, dir, 4);
        le(z, 0, 2);
        return z;
    };
    // Deflate can expand its input roughly a thousandfold, so 16 bytes cannot give 100000000. The
    // second size, nearly 4 GB, breaks that rule too, yet the limit for arrays must be the reason
    // given. The third has a harmless size, but its offset points far beyond an archive of 124
    // bytes.
    const std::pair<std::string, const char*> cases[] = {
        {zip(16, 100000000, 0), "more than its packed bytes can hold"},
        {zip(16, 0xFFFFFFF0u, 0), "more than any graph's array needs"},
        {zip(16, 100, 0xFFFFFFF0u), "cannot be found"},
    };
    for (const auto& [bytes, reason] : cases) {
        try {
            read(bytes, "npz");
            ADD_FAILURE() << reason;
        } catch (const GraphFileError& e) {
            EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
        }
    }
}

// ---------------------------------------------------------------- writers

TEST(GraphReader, EveryOutputFormatReadsBackToTheSameGraphAndNames)
{
    // The seed is fixed and this generator gives the same sequence everywhere, so a failure comes
    // back with the same graphs on the next run.
    std::mt19937 rng(3);
    // The smallest graph possible, a small one and one with two-digit vertices.
    for (int n : {2, 7, 70}) {
        for (bool named : {false, true}) {
            GraphBuilder builder;
            // Each name contains its number and is therefore unique. Every third gets a quote, a
            // "q" and a backslash, every fourth two non-ASCII characters, and vertex 12 gets both
            // endings. The blank after the "v" means that formats separating by blanks have to
            // quote each name.
            std::vector<std::string> names;
            // Quotes, a backslash, non-ASCII letters; vertices without edges.
            for (int k = 1; k <= n; ++k)
                names.push_back("v " + std::to_string(k) + (k % 3 ? "" : "\"q\\") + (k % 4 ? "" : "\xC3\xA9\xE2\x82\xAC"));
            // Neighbours are joined unless the higher number is a multiple of 5, and other pairs
            // with a chance of one in four. The pair 1-2 is thus present in each graph, so the one
            // with two vertices has an edge, while links such as 4-5 are left to chance. Weights
            // cover the full range from 1 to 9999.
            for (int b = 2; b <= n; ++b)
                for (int a = 1; a < b; ++a)
                    if ((a + 1 == b && b % 5) || rng() % 4 == 0) builder.add(a, b, static_cast<uint16_t>(1 + rng() % 9999));
            ReadOutcome want;
            want.graph = builder.finish(n);
            if (named) want.names = VertexNames(names);
            for (const char* ext : {"csv", "tsv", "txt", "mtx", "gr", "graphml", "gml", "net"}) {
                StringSink out;
                writeWeightsAs(ext, want.graph, want.names, out);
                ReadOutcome got;
                try {
                    got = read(out.text(), ext);
                } catch (const GraphFileError& e) {
                    // The output is cut to 600 characters to keep the report readable, and the
                    // loop goes on, so one bad format does not hide the results of the others.
                    ADD_FAILURE() << ext << " n=" << n << " named=" << named << ": " << e.what() << "\n" << out.text().substr(0, 600);
                    continue;
                }
                // Matrix Market and DIMACS files are expected to come back without names, so for
                // these two only the edges and the vertex count can be compared.
                const bool keepsNames = std::string(ext) != "mtx" && std::string(ext) != "gr";
                // A copy, because the names are removed for some formats and the next one needs
                // them again.
                ReadOutcome expected = want;
                if (!keepsNames) expected.names = {};
                expected.graph.n = n;
                // The string includes the vertex count, so a format that loses a last vertex
                // without edges fails here even if the edges agree.
                EXPECT_EQ(edges(got), edges(expected)) << ext << " n=" << n << " named=" << named;
            }
        }
    }
}

TEST(GraphReader, APajekFileRefusesANameWithALineBreakBeforeWritingAnything)
{
    GraphBuilder builder;
    builder.add(1, 2, 5);
    const Graph g = builder.finish(2);
    StringSink out;
    try {
        // A label in a Pajek file has to fit on its line, so a name with a line break cannot be
        // written and must be refused.
        writeWeightsAs("net", g, VertexNames({"a", "two\nlines"}), out);
        ADD_FAILURE() << out.text();
    } catch (const std::runtime_error& e) {
        // The message must say which vertex is at fault and, below, which formats can hold the
        // name, so that the user can act on it.
        EXPECT_NE(std::string(e.what()).find("Vertex 2 is named"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("save as GraphML or GML"), std::string::npos) << e.what();
    }
    // The check has to come before the first output. Otherwise a refused save could leave half a
    // file behind.
    EXPECT_EQ(out.text(), "");
}

TEST(GraphReader, NamesThatWouldOpenAsOtherVerticesAreRefusedByEveryFormOfIds)
{
    GraphBuilder builder;
    builder.add(1, 2, 5);
    builder.add(2, 3, 7);
    const Graph g = builder.finish(3);
    // The formats checked here write the names as ids or labels of the vertices, so a name that
    // looks like a number could be taken for one on reading.
    for (const char* ext : {"txt", "graphml", "gml", "net"}) {
        // Names that are the numbers from 0 or from 1 without a gap, but not 1 to 3 in order, are
        // refused: opened again, "3" would be taken for vertex 3 although it is the first. In
        // order they mean the same either way. With a gap, as in 1, 2, 4, or with "x" among them,
        // they may be written.
        for (const auto& [names, refused] : {std::pair{std::vector<std::string>{"1", "0", "2"}, true},
                                             {{"3", "1", "2"}, true},
                                             {{"0", "1", "2"}, true},
                                             {{"1", "2", "3"}, false},
                                             {{"1", "2", "4"}, false},
                                             {{"1", "0", "x"}, false}}) {
            // Adds the format and the three names to any failure in this round, which the messages
            // below would not show.
            SCOPED_TRACE(std::string(ext) + " " + names[0] + names[1] + names[2]);
            StringSink out;
            try {
                writeWeightsAs(ext, g, VertexNames(names), out);
                // Reached only when the writer accepted the names, so here the case must not be
                // one marked as refused.
                EXPECT_FALSE(refused) << out.text();
            } catch (const std::runtime_error& e) {
                EXPECT_TRUE(refused) << e.what();
                EXPECT_NE(std::string(e.what()).find("rename the vertices"), std::string::npos) << e.what();
                // As with the line break, a refusal has to come before anything is written.
                EXPECT_EQ(out.text(), "");
            }
        }
    }
}

// ---------------------------------------------------------------- fixtures

// Files written by NetworkX, SciPy, pandas, NumPy, igraph and R
// (tests/fixtures/make_fixtures.py), each against the graph it was
// written from, the question it asks, the note it gives, or its refusal.
TEST(GraphReader, FilesWrittenByTheLibrariesOpenToTheirGraphs)
{
    namespace fs = std::filesystem;
    // Counts the files compared, without the .graph files, for the check after the loop.
    int files = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(VELORN_FIXTURES)) {
        const std::string path = e.path().string();
        // These hold the expectations for the files beside them and are opened together with
        // those.
        if (path.ends_with(".graph")) continue;
        ++files;
        std::ifstream want(path + ".graph");
        // A fixture without its expectation would otherwise be compared with an empty graph, which
        // hides the real mistake.
        ASSERT_TRUE(want) << path << " has no .graph beside it";
        std::string line, expect, askKind, askAnswer, refuse;
        std::vector<std::string> names, notes;
        int n = 0;
        // Each line of a .graph file starts with a word that says what it holds: "n", "names",
        // "ask", "refuse" or "note". A line without one is an edge, "1 2 5". Edges are appended as
        // they come, so the file must list them in the order edges() uses.
        while (std::getline(want, line)) {
            if (line.starts_with("n ")) {
                n = std::stoi(line.substr(2));
            } else if (line.starts_with("names\t")) {
                // Skips "names" and the tab after it. Names are separated by tabs, so they may
                // contain blanks and commas.
                std::string rest = line.substr(6);
                for (size_t at = 0;;) {
                    const size_t tab = rest.find('\t', at);
                    // For the last name there is no further tab, and the length becomes very
                    // large; substr then simply stops at the end of the string.
                    std::string name = rest.substr(at, tab - at);
                    // A line break inside a name is written as a backslash and an "n", since the
                    // expectation is read line by line. The search goes on behind the break just
                    // put in.
                    for (size_t k = name.find("\\n"); k != std::string::npos; k = name.find("\\n", k + 1))
                        name.replace(k, 2, "\n");
                    names.push_back(name);
                    if (tab == std::string::npos) break;
                    at = tab + 1;
                }
            } else if (line.starts_with("ask ")) {
                // For example "ask labels yes": first the kind of question, then the answer to
                // give. For "undirected" the answer word is not looked at.
                std::istringstream in(line.substr(4));
                in >> askKind >> askAnswer;
            } else if (line.starts_with("refuse ")) {
                refuse = line.substr(7);
            } else if (line.starts_with("note ")) {
                notes.push_back(line.substr(5));
            } else {
                std::istringstream in(line);
                int a, b, w;
                in >> a >> b >> w;
                expect += std::to_string(a) + "-" + std::to_string(b) + ":" + std::to_string(w) + " ";
            }
        }
        expect += "n=" + std::to_string(n);
        // Completes the string in the same form edges() produces, with a blank before the first
        // name and commas before the rest.
        for (size_t k = 0; k < names.size(); ++k) expect += (k ? "," : " ") + names[k];
        // The first reading gets no answers and shows what a user sees who gives none.
        const WeightsFile asked = readWeightsFile(path);
        // For a file that must be refused, the error only has to contain the expected words. There
        // is no graph to compare, so the rest of the round is skipped.
        if (!refuse.empty()) {
            EXPECT_NE(asked.error.find(refuse), std::string::npos) << path << ": " << asked.error;
            continue;
        }
        ReadAnswers answers;
        if (askKind == "labels") {
            // A doubt about labels comes back as an error here, as there is nobody to ask, and it
            // must name the option that settles it. The answer below is the same as giving that
            // option.
            EXPECT_NE(asked.error.find("--labels yes"), std::string::npos) << path << ": " << asked.error;
            answers.labels = askAnswer == "yes";
        } else if (askKind == "undirected") {
            EXPECT_NE(asked.error.find("--undirected"), std::string::npos) << path << ": " << asked.error;
            answers.undirected = true;
        } else if (askKind == "ids") {
            // Without --ids: names, and a note that says how to read numbers.
            EXPECT_EQ(asked.error, "") << path;
            // This doubt is no error: the file opens with the ids as names, and its first note
            // must say how to get numbers. Checking that the list is not empty first keeps the
            // index valid.
            EXPECT_TRUE(!asked.notes.empty() && asked.notes[0].find("--ids numbers") != std::string::npos) << path;
            answers.idsAreNumbers = askAnswer == "numbers";
        } else {
            EXPECT_EQ(asked.error, "") << path;
        }
        // Read a second time also when nothing was asked, so that one comparison serves both kinds
        // of file.
        const WeightsFile got = readWeightsFile(path, answers);
        ASSERT_EQ(got.error, "") << path;
        // Put into a ReadOutcome so that edges() can be used; the format, the notes and the
        // question stay empty, as edges() does not look at them.
        ReadOutcome r;
        r.graph = got.graph;
        r.names = got.names;
        EXPECT_EQ(edges(r), expect) << path;
        std::string all;
        for (const std::string& note : got.notes) all += note + "\n";
        // Each expected note has to be found somewhere in the joined text. Further notes are
        // allowed, so a fixture lists only those it is about.
        for (const std::string& note : notes) EXPECT_NE(all.find(note), std::string::npos) << path << ": " << all;
    }
    // Guards against passing with nothing tested: an empty or half-filled directory would run the
    // loop without a single failure.
    EXPECT_GE(files, 40);
}

}  // namespace
}  // namespace velorn
