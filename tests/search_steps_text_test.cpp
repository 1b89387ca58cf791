// The texts of the steps: captions, both CSV forms and the HTML page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exports/search_steps_text.h"
#include "search/all_pairs.h"
#include "search/single_source.h"

namespace velorn {
namespace {

DenseWeights pathGraph()
{
    // 1-2 (4), 2-3 (5), vertex 4 alone.
    DenseWeights g(4);
    g.at(0, 1) = g.at(1, 0) = 4;
    g.at(1, 2) = g.at(2, 1) = 5;
    return g;
}

TEST(SearchStepsText, CsvStreamedAndRecordedAgree)
{
    const DenseWeights g = pathGraph();
    StringSink streamed, recorded;
    writeAllPairsStepsCsv(g, streamed);
    writeAllPairsStepsCsv(AllPairsSteps::record(g), recorded);
    EXPECT_EQ(streamed.text(), "pivot,row,column,before,after\n2,1,3,100000,9\n2,3,1,100000,9\n");
    EXPECT_EQ(recorded.text(), streamed.text());

    StringSink s1, s2;
    writeSingleSourceStepsCsv(g, 4, s1);
    EXPECT_EQ(s1.text(), "pass,scanned,vertex,before,after\n1,4,,,\n");
    writeSingleSourceStepsCsv(g, 1, s1);
    writeSingleSourceStepsCsv(SingleSourceSteps::record(g, 1), s2);
    EXPECT_EQ(s1.text(), "pass,scanned,vertex,before,after\n1,4,,,\n"
                         "pass,scanned,vertex,before,after\n1,1,2,,4\n1,2,3,,9\n1,3,,,\n");
    EXPECT_EQ("pass,scanned,vertex,before,after\n1,4,,,\n" + s2.text(), s1.text());
}

TEST(SearchStepsText, Captions)
{
    const DenseWeights g = pathGraph();
    const AllPairsSteps floyd = AllPairsSteps::record(g);
    const VertexNames names({"", "Bree", "", ""});
    EXPECT_EQ(pivotCaption(floyd, 0, {}), "Start: the weights, 0 on the diagonal, ~ for no edge");
    EXPECT_EQ(pivotCaption(floyd, 1, {}), "Pivot 1 of 4: 0 distances improved through vertex 1");
    EXPECT_EQ(pivotCaption(floyd, 2, names), "Pivot 2 of 4: 2 distances improved through vertex 2 (Bree)");
    const SingleSourceSteps scan = SingleSourceSteps::record(g, 1);
    EXPECT_EQ(scanCaption(scan, 0, {}), "Start: vertex 1 at distance 0, every other vertex unreached");
    EXPECT_EQ(scanCaption(scan, 1, {}), "Pass 1, scanning vertex 1: 1 improved");
    EXPECT_EQ(scanCaption(scan, 3, {}), "Pass 1, scanning vertex 3: 0 improved");
    EXPECT_EQ(scanCaption(scan, 4, {}), "Pass 2 finds no pending vertex: the search ends");
    EXPECT_EQ(scanCaption(SingleSourceSteps::record(g, 9), 0, {}),
              "Start: vertex 9 is not in the graph; every vertex stays unreached");
}

// A strict reading of the page: every tag closed in order; returns the
// texts of the td cells of each table.
std::vector<std::vector<std::string>> tablesOf(const std::string& html)
{
    std::vector<std::vector<std::string>> tables;
    std::vector<std::string> open;
    size_t pos = html.find("<html");
    EXPECT_NE(pos, std::string::npos);
    std::string text;
    while (pos < html.size()) {
        if (html[pos] != '<') {
            text += html[pos++];
            continue;
        }
        const size_t end = html.find('>', pos);
        EXPECT_NE(end, std::string::npos);
        std::string tag = html.substr(pos + 1, end - pos - 1);
        pos = end + 1;
        if (tag.back() == '/') continue;  // <meta .../>
        if (tag[0] == '/') {
            const std::string name = tag.substr(1);
            EXPECT_FALSE(open.empty()) << name;
            if (open.empty()) return tables;
            EXPECT_EQ(open.back(), name);
            open.pop_back();
            if (name == "td") tables.back().push_back(text);
            continue;
        }
        const std::string name = tag.substr(0, tag.find(' '));
        open.push_back(name);
        if (name == "table") tables.emplace_back();
        text.clear();
    }
    EXPECT_TRUE(open.empty());
    return tables;
}

TEST(SearchStepsText, HtmlHasOneTablePerStepAndEndsAtTheResult)
{
    const DenseWeights g = pathGraph();
    StringSink floyd;
    writeAllPairsStepsHtml(AllPairsSteps::record(g), VertexNames({"<A&B>"}), floyd);
    EXPECT_NE(floyd.text().find("&lt;A&amp;B&gt;"), std::string::npos);
    auto tables = tablesOf(floyd.text());
    ASSERT_EQ(tables.size(), 5u);
    // Laid out as the result table, row by row.
    EXPECT_EQ(tables[2][2], "~ → 9");
    const std::vector<std::string> last = {"0", "4", "9", "~", "4", "0", "5", "~", "9", "5", "0", "~",
                                           "~", "~", "~", "0"};
    EXPECT_EQ(tables[4], last);

    StringSink scan;
    writeSingleSourceStepsHtml(SingleSourceSteps::record(g, 1), {}, scan);
    tables = tablesOf(scan.text());
    ASSERT_EQ(tables.size(), 5u);  // the start, three scans, the last pass
    EXPECT_EQ(tables[1][3], "~ → 4");  // vertex 2 reached through 1
    // Distance, from, state per vertex: the result table's texts at the end.
    const std::vector<std::string> end = {"0", "0", "scanned", "4", "1", "scanned", "9", "2", "scanned",
                                          "~", "0", "unreached"};
    EXPECT_EQ(tables[4], end);
}

}  // namespace
}  // namespace velorn
