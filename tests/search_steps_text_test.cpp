// The texts of the steps: captions, both CSV forms and the HTML page.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "exports/search_steps_text.h"
#include "search/all_pairs.h"
#include "search/single_source.h"
#include "text/xml_escape.h"

namespace velorn {
namespace {

DenseWeights pathGraph()
{
    // 1-2 (4), 2-3 (5), vertex 4 alone.
    DenseWeights g(4);
    // at() counts from 0 while the texts count from 1, so this is edge 1-2; both directions are
    // written to keep the matrix symmetric.
    g.at(0, 1) = g.at(1, 0) = 4;
    g.at(1, 2) = g.at(2, 1) = 5;
    return g;
}

// The CSV writers come in two forms, one given the graph and one given a finished record, and both
// must produce the same text.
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
    // s1 still holds the text for start 4 and the writer appends to it, so the expected text has a
    // second header in the middle. That is also why s2 is compared with the first text put in
    // front of it.
    writeSingleSourceStepsCsv(g, 1, s1);
    writeSingleSourceStepsCsv(SingleSourceSteps::record(g, 1), s2);
    EXPECT_EQ(s1.text(), "pass,scanned,vertex,before,after\n1,4,,,\n"
                         "pass,scanned,vertex,before,after\n1,1,2,,4\n1,2,3,,9\n1,3,,,\n");
    EXPECT_EQ("pass,scanned,vertex,before,after\n1,4,,,\n" + s2.text(), s1.text());
}

// 1 reaches 2, 4 and 5 directly, but the chain 1-8-7-6-5-4-2 of weight 1
// edges is cheaper.
DenseWeights lateCheapChain()
{
    DenseWeights g(8);
    // From 1 the chain brings 8, 7, 6, 5, 4 and 2 to 1, 2, 3, 4, 5 and 6, below the direct 9, 7
    // and 8 of 5, 4 and 2. The edge 1-3 of weight 4 makes 3 tie with 5 at label 4, so the order of
    // ties is tested too.
    const int edges[][3] = {{1, 2, 8}, {1, 3, 4}, {1, 4, 7}, {1, 5, 9}, {1, 8, 1},
                            {8, 7, 1}, {7, 6, 1}, {6, 5, 1}, {5, 4, 1}, {4, 2, 1}};
    for (const auto& e : edges) g.at(e[0] - 1, e[1] - 1) = g.at(e[1] - 1, e[0] - 1) = e[2];
    return g;
}

TEST(SearchStepsText, TextbookCsvStreamedAndRecordedAgree)
{
    const DenseWeights g = lateCheapChain();
    StringSink streamed, recorded;
    writeTextbookStepsCsv(g, 1, streamed);
    writeTextbookStepsCsv(TextbookSteps::record(g, 1), recorded);
    // Vertex 5 enters at 9 in step 1, drops to 4 when 6 is settled in step 4, and is settled with
    // that label in step 6, after 3, which ties with it. A step that lowers nothing still gets one
    // line, with its last three fields empty.
    EXPECT_EQ(streamed.text(), "step,settled,distance,vertex,before,after\n"
                               "1,1,0,2,,8\n1,1,0,3,,4\n1,1,0,4,,7\n1,1,0,5,,9\n1,1,0,8,,1\n"
                               "2,8,1,7,,2\n3,7,2,6,,3\n4,6,3,5,9,4\n5,3,4,,,\n6,5,4,4,7,5\n7,4,5,2,8,6\n8,2,6,,,\n");
    EXPECT_EQ(recorded.text(), streamed.text());

    // A start without edges settles alone; the other part is never settled.
    StringSink alone;
    writeTextbookStepsCsv(pathGraph(), 4, alone);
    EXPECT_EQ(alone.text(), "step,settled,distance,vertex,before,after\n1,4,0,,,\n");
}

TEST(SearchStepsText, CaptionsSayWhatHappenedAndWhy)
{
    const DenseWeights g = pathGraph();
    const AllPairsSteps floyd = AllPairsSteps::record(g);
    // The first entry belongs to vertex 1, so Bree is vertex 2. A vertex with an empty name is
    // shown by its number.
    const VertexNames names({"", "Bree", "", ""});
    EXPECT_EQ(pivotCaption(floyd, 0, {}), "Start: the weights, 0 on the diagonal, ~ for no edge");
    EXPECT_EQ(pivotCaption(floyd, 1, {}), "Pivot 1 of 4: 0 distances improved through vertex 1");
    EXPECT_EQ(pivotCaption(floyd, 2, names), "Pivot 2 of 4: 2 distances improved through vertex 2 (Bree)");

    const SingleSourceSteps scan = SingleSourceSteps::record(g, 1);
    const std::pair<int, const char*> scans[] = {
        {0, "Start: vertex 1 at distance 0, every other vertex unreached"},
        {1, "Pass 1: 1 is the start, so it is scanned first; 2 gets 4 through 1 (was unreached)"},
        {2, "Pass 1: 2 is pending (reached, not yet scanned), so it is scanned; 3 gets 9 through 2 (was unreached)"},
        {3, "Pass 1: 3 is pending (reached, not yet scanned), so it is scanned; nothing improves"},
        {4, "Pass 2: no label went down since its vertex was last scanned, so no vertex is pending: the search ends"},
    };
    for (const auto& [s, text] : scans) EXPECT_EQ(scanCaption(scan, s, {}), text) << s;
    EXPECT_EQ(scanCaption(scan, 2, names),
              "Pass 1: Bree is pending (reached, not yet scanned), so it is scanned; 3 gets 9 through Bree "
              "(was unreached)");
    EXPECT_EQ(scanCaption(SingleSourceSteps::record(g, 9), 0, {}),
              "Start: vertex 9 is not in the graph; every vertex stays unreached");
    // 2 is reached at 5, then lowered to 2 through 3 after its scan.
    DenseWeights rescan(4);
    for (const auto& e : {std::array<int, 3>{1, 2, 5}, {1, 3, 1}, {3, 2, 1}, {2, 4, 1}})
        rescan.at(e[0] - 1, e[1] - 1) = rescan.at(e[1] - 1, e[0] - 1) = e[2];
    // Pass 1 takes steps 1 to 4: vertex 4 gets 5 + 1 = 6 through 2 before 3 lowers 2 to 1 + 1 = 2.
    // Step 5 is therefore the second scan of 2, in pass 2, where 4 drops to 2 + 1 = 3.
    const SingleSourceSteps again = SingleSourceSteps::record(rescan, 1);
    EXPECT_EQ(scanCaption(again, 5, {}), "Pass 2: 2 improved since its last scan, so it is scanned again; "
                                         "4 gets 3 through 2 (was 6)");

    const TextbookSteps textbook = TextbookSteps::record(lateCheapChain(), 1);
    // Eight vertices are settled in steps 1 to 8, so step 9 is the empty queue. The vertices after
    // "among" are the queue with the settled vertex still in it, listed by number and not by
    // label.
    const std::pair<int, const char*> settles[] = {
        {0, "Start: vertex 1 has label 0 and is the only vertex in the queue; every other vertex is unreached"},
        {1, "Settle 1, the start (label 0, alone in the queue); 2 gets 8 through 1 (was unreached), 3 gets 4 "
            "through 1 (was unreached), 4 gets 7 through 1 (was unreached), 5 gets 9 through 1 (was unreached), "
            "8 gets 1 through 1 (was unreached)"},
        {3, "Settle 7 (smallest label 2 among 2, 3, 4, 5, 7); 6 gets 3 through 7 (was unreached)"},
        {5, "Settle 3 (smallest label 4 among 2, 3, 4, 5; 5 ties, the smaller number goes first); "
            "no label of an unsettled neighbour goes down"},
        {7, "Settle 4 (smallest label 5 among 2, 4); 2 gets 6 through 4 (was 8)"},
        {9, "The queue is empty: the search ends, and every settled label is final"},
    };
    for (const auto& [s, text] : settles) EXPECT_EQ(textbookCaption(textbook, s, {}), text) << s;
    EXPECT_EQ(textbookCaption(TextbookSteps::record(g, 1), 4, {}),
              "The queue is empty: the search ends, and every settled label is final; 4 was never reached");
    EXPECT_EQ(settledList(textbook, 0, {}), "none");
    EXPECT_EQ(settledList(textbook, 4, {}), "1, 8, 7, 6");
    // The queue goes by label and then by number: 3 and 5 both have 4, then come 4 with 7 and 2
    // with 8. The settled list keeps the order of settling instead.
    EXPECT_EQ(queueList(textbook, 4, {}), "3 (4), 5 (4), 4 (7), 2 (8)");
    EXPECT_EQ(queueList(textbook, 9, {}), "empty");
}

TEST(SearchStepsText, RuleLineFollowsTheStep)
{
    const SingleSourceSteps scan = SingleSourceSteps::record(pathGraph(), 1);
    const TextbookSteps textbook = TextbookSteps::record(lateCheapChain(), 1);
    // Start, a step that lowers labels, one that lowers none, the end.
    EXPECT_EQ((std::vector<int>{scanRuleLine(scan, 0), scanRuleLine(scan, 1), scanRuleLine(scan, 3),
                                scanRuleLine(scan, 4)}),
              (std::vector<int>{0, 5, 6, 7}));
    EXPECT_EQ((std::vector<int>{textbookRuleLine(textbook, 0), textbookRuleLine(textbook, 1),
                                textbookRuleLine(textbook, 5), textbookRuleLine(textbook, 9)}),
              (std::vector<int>{0, 5, 2, 6}));
    EXPECT_NE(scanRule().lines[5].find("label(u) := label(v) + w"), std::string::npos);
    EXPECT_NE(textbookRule().lines[5].find("label(v) := label(u) + w(u, v)"), std::string::npos);
    EXPECT_NE(textbookRule().lines[2].find("smallest label"), std::string::npos);
    EXPECT_EQ(scanRule().lines.size(), 8u);
    EXPECT_EQ(textbookRule().lines.size(), 7u);
}

// A strict reading of the page: every tag closed in order; returns the
// texts of the td cells of each table.
std::vector<std::vector<std::string>> tablesOf(const std::string& html)
{
    std::vector<std::vector<std::string>> tables;
    // Stack of the tags still open: a closing tag must match its top, and it must be empty when
    // the page ends.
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
            // The check above does not stop the function, so it has to return before back() and
            // pop_back() touch an empty vector.
            if (open.empty()) return tables;
            EXPECT_EQ(open.back(), name);
            open.pop_back();
            // The text is cleared at an opening tag but not at a closing one, so a cell whose
            // content sits in an inner element still gives that content here. Heading cells are
            // not collected, so the indexes used in the tests count td cells only.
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
    // One table for the start and one for each of the four pivots. Cells run row by row, four to a
    // row, so cell 2 of table 2 is row 1, column 3 after pivot 2.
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
    // Each vertex takes three cells, so vertex v starts at cell 3 * (v - 1), and cell 3 is the
    // distance of vertex 2.
    EXPECT_EQ(tables[1][3], "~ → 4");  // vertex 2 reached through 1
    // Distance, from, state per vertex; no predecessor reads "—".
    const std::vector<std::string> end = {"0", "—", "scanned", "4", "1", "scanned", "9", "2", "scanned",
                                          "~", "—", "unreached"};
    EXPECT_EQ(tables[4], end);
    // The legend explains the colours and the dash.
    for (const char* legend : {"<span class=\"changed\">", "<span class=\"focus\">", "no predecessor"})
        EXPECT_NE(scan.text().find(legend), std::string::npos) << legend;

    StringSink textbook;
    // The name list is shorter than the graph; 3 and 4 appear by number.
    writeTextbookStepsHtml(TextbookSteps::record(g, 1), VertexNames({"", "Bree"}), textbook);
    tables = tablesOf(textbook.text());
    ASSERT_EQ(tables.size(), 5u);  // the start, three settles, the empty queue
    EXPECT_EQ(tables[2][6], "~ → 9");   // vertex 3 reached through 2
    EXPECT_EQ(tables[2][7], "Bree");    // named where it has a name
    EXPECT_EQ(tables[4], (std::vector<std::string>{"0", "—", "settled", "4", "1", "settled", "9", "Bree", "settled",
                                                   "~", "—", "unreached"}));
    EXPECT_NE(textbook.text().find("<p>Settled: 1, Bree. Queue: 3 (9).</p>"), std::string::npos);
    // The rule line is looked up in its escaped form, because that is how the page holds it.
    EXPECT_NE(textbook.text().find(xmlEscaped(textbookRule().lines[2])), std::string::npos);
}

}  // namespace
}  // namespace velorn
