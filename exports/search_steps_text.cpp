/*
 * Turns the steps of the searches into CSV lines or a complete HTML page. Each CSV form has two
 * writers, one fed by a trace as it runs and one that replays recorded steps; both go through the
 * same sink class, so the line format is kept in one place. The HTML pages are made from recorded
 * steps: they start from the labels or matrix of step 0, apply the improvements of each step in
 * turn and write the whole table after it. The single-source sinks count improvements, so each
 * step has to be opened, fed and closed in that order.
 */
#include "exports/search_steps_text.h"

#include <vector>

#include "text/int_text.h"
#include "text/xml_escape.h"

namespace velorn {

namespace {

// The headers of the two single-source traces, live or recorded alike.
constexpr const char* kScanCsvHeader = "pass,scanned,vertex,before,after\n";
constexpr const char* kTextbookCsvHeader = "step,settled,distance,vertex,before,after\n";

std::string number(int64_t v) { return std::to_string(v); }

// "" where the label was unreached, else the number.
std::string labelBefore(const LabelImprovement& c)
{
    // The state decides, not the stored number. A first label of 8 for vertex 3, found while
    // scanning vertex 1 in pass 1, gives the line "1,1,3,,8".
    return c.stateBefore == Unreached ? std::string() : number(c.before);
}

// Serves both kinds of trace, told apart by the parameters of improved(). The all-pairs overload
// writes a line and keeps no state; the single-source one also counts, so that scanDone can tell
// whether the scan wrote anything. The sink is held by reference and has to outlive this object.
class CsvLines final : public AllPairsStepSink, public SingleSourceStepSink {
public:
    explicit CsvLines(TextSink& out) : out_(out) {}
    void improved(int32_t k, const PivotImprovement& c) override
    {
        write(number(k) + ',' + number(c.i) + ',' + number(c.j) + ',' + number(c.before) + ',' + number(c.after));
    }
    void scanBegins(int32_t, int32_t) override { improvedInStep_ = 0; }
    void improved(int32_t pass, int32_t scanned, const LabelImprovement& c) override
    {
        write(number(pass) + ',' + number(scanned) + ',' + number(c.vertex) + ',' + labelBefore(c) + ',' +
              number(c.after));
        ++improvedInStep_;
    }
    void scanDone(int32_t pass, int32_t scanned) override
    {
        // A scan that lowered nothing still gets a line, with its last three fields empty:
        // "2,4,,," for vertex 4 in pass 2.
        if (improvedInStep_ == 0) write(number(pass) + ',' + number(scanned) + ",,,");
    }

private:
    void write(std::string line)
    {
        line += '\n';
        out_.write(line);
    }
    TextSink& out_;
    int64_t improvedInStep_ = 0;
};

class TextbookCsvLines final : public TextbookStepSink {
public:
    explicit TextbookCsvLines(TextSink& out) : out_(out) {}
    void settles(int32_t step, int32_t vertex, int64_t distance) override
    {
        improvedInStep_ = 0;
        // The first three fields are the same for each line of a step, so they are built once, and
        // settles() has to come before improved(). Settling vertex 3 at distance 6 in step 2 gives
        // "2,3,6,"; lowering vertex 4 from 9 to 8 then writes "2,3,6,4,9,8", and a step without
        // improvements writes "2,3,6,,,".
        settled_ = number(step) + ',' + number(vertex) + ',' + number(distance) + ',';
    }
    void improved(int32_t, int32_t, const LabelImprovement& c) override
    {
        out_.write(settled_ + number(c.vertex) + ',' + labelBefore(c) + ',' + number(c.after) + '\n');
        ++improvedInStep_;
    }
    void settleDone(int32_t, int32_t) override
    {
        if (improvedInStep_ == 0) out_.write(settled_ + ",,\n");
    }

private:
    TextSink& out_;
    std::string settled_;  // "step,settled,distance,"
    int64_t improvedInStep_ = 0;
};

// Names, captions and other running text go through here, since a "<" or "&" in a vertex name
// would otherwise be read as markup.
void writeHtmlText(TextSink& out, std::string_view text)
{
    out.write(xmlEscaped(text));
}

struct LegendEntry {
    // Written into the class attribute without escaping, so it has to be a plain class name.
    // "none" has no colour rule in the style sheet and shows as a bare box.
    const char* cls;
    const char* sample;
    const char* meaning;
};

// The title, a legend of the colours the tables use, and the rule.
void writeHtmlHead(TextSink& out, std::string_view title, std::initializer_list<LegendEntry> legend,
                   const StepRule& rule)
{
    // The styles are inside the page, so it needs no other file. The body is left open here; the
    // page writers close it after their last step.
    out.write("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n<title>");
    writeHtmlText(out, title);
    out.write("</title>\n<style>\n"
              "body { font-family: sans-serif; margin: 1em; }\n"
              "section { break-inside: avoid; margin-bottom: 1.5em; }\n"
              "table { border-collapse: collapse; font-size: 0.9em; }\n"
              "th, td { border: 1px solid #999; padding: 0.15em 0.4em; text-align: right; }\n"
              "th { background: #e4e4e4; }\n"
              "th.focus, td.focus { background: #dde8f6; }\n"
              "td.changed { background: #ffe08a; font-weight: bold; }\n"
              "ul.legend { list-style: none; padding: 0; }\n"
              "ul.legend span { display: inline-block; min-width: 4em; margin-right: 0.5em; padding: 0 0.3em; "
              "border: 1px solid #999; text-align: center; }\n"
              "span.changed { background: #ffe08a; font-weight: bold; }\n"
              "span.focus { background: #dde8f6; }\n"
              "pre { background: #f4f4f4; padding: 0.5em; }\n"
              "</style>\n</head>\n<body>\n<h1>");
    writeHtmlText(out, title);
    out.write("</h1>\n<ul class=\"legend\">\n");
    for (const LegendEntry& e : legend) {
        out.write("<li><span class=\"");
        out.write(e.cls);
        out.write("\">");
        writeHtmlText(out, e.sample);
        out.write("</span>");
        writeHtmlText(out, e.meaning);
        out.write("</li>\n");
    }
    out.write("</ul>\n<section id=\"rule\">\n<h2>");
    writeHtmlText(out, rule.title);
    out.write("</h2>\n<p>");
    writeHtmlText(out, rule.rule);
    out.write("</p>\n<pre>");
    for (const std::string& line : rule.lines) {
        writeHtmlText(out, line);
        out.write("\n");
    }
    out.write("</pre>\n</section>\n");
}

// Only the text is escaped; tag and cls go out as they are. A null cls leaves the attribute out.
void writeHtmlCell(TextSink& out, const char* tag, const char* cls, std::string_view text)
{
    out.write("<");
    out.write(tag);
    if (cls) {
        out.write(" class=\"");
        out.write(cls);
        out.write("\"");
    }
    out.write(">");
    writeHtmlText(out, text);
    out.write("</");
    out.write(tag);
    out.write(">");
}

// Leaves both the section and its table open for the caller to close. The id, such as "step-3",
// lets a reader jump to one step.
void writeSectionStart(TextSink& out, int32_t step, const std::string& caption, const std::string& note = {})
{
    out.write("<section id=\"step-" + number(step) + "\">\n<h2>");
    writeHtmlText(out, caption);
    out.write("</h2>\n");
    if (!note.empty()) {
        out.write("<p>");
        writeHtmlText(out, note);
        out.write("</p>\n");
    }
    out.write("<table>\n");
}

// What the single-source pages share: a table of labels per step. `Steps`
// is SingleSourceSteps or TextbookSteps; `focusOf(s)` the vertex step s
// scans or settles (0 for none), `captionOf(s)` its caption, `noteOf(s)` a
// line under it.
template <class Steps, class Focus, class Caption, class Note>
void writeLabelStepsHtml(const Steps& steps, const VertexNames& names, TextSink& out, SearchControl* control,
                         const char* stateWords(uint8_t), const char* distanceWord, Focus focusOf, Caption captionOf,
                         Note noteOf)
{
    // One set of labels is carried through the whole loop and only the improvements are applied to
    // it, so the steps have to be visited in order from 0. Each step still writes all n rows.
    const int32_t n = steps.size();
    std::vector<VertexLabel> labels = steps.labelsAt(0);
    std::vector<int64_t> before(static_cast<size_t>(n) + 1);
    std::vector<uint8_t> changed(static_cast<size_t>(n) + 1);
    for (int32_t s = 0; s < steps.stepCount(); ++s) {
        checkCancel(control);
        std::fill(changed.begin(), changed.end(), 0);
        const int32_t focus = focusOf(s);
        for (const LabelImprovement* c = steps.improvementsBegin(s); c != steps.improvementsEnd(s); ++c) {
            // This array is not cleared between steps; it is read only where changed is 1, and
            // there it was written in the same step.
            before[static_cast<size_t>(c->vertex)] = c->before;
            // The recorded improvement is used only for its vertex and distances: the new
            // predecessor is the step's focus, and a lowered label is Pending again.
            labels[static_cast<size_t>(c->vertex)] = {focus, c->after, Pending};
            changed[static_cast<size_t>(c->vertex)] = 1;
        }
        // A focus of 0 means that no vertex is scanned, as in step 0, and index 0 is no vertex, so
        // nothing is marked then.
        if (focus) labels[static_cast<size_t>(focus)].State = Scanned;
        writeSectionStart(out, s, captionOf(s), noteOf(s));
        out.write("<tr><th>Vertex</th><th>");
        writeHtmlText(out, distanceWord);
        out.write("</th><th>From</th><th>State</th></tr>\n");
        for (int32_t v = 1; v <= n; ++v) {
            const VertexLabel& l = labels[static_cast<size_t>(v)];
            const bool isFocus = v == focus, isChanged = changed[static_cast<size_t>(v)] != 0;
            out.write("<tr>");
            writeHtmlCell(out, "th", isFocus ? "focus" : nullptr, names.label(v));
            // A lowered distance takes the "changed" colour even in the focus row, as a cell has
            // one class.
            if (isChanged)
                writeHtmlCell(out, "td", "changed",
                              shownDistance(before[static_cast<size_t>(v)]) + " → " + shownDistance(l.Distance));
            else
                writeHtmlCell(out, "td", isFocus ? "focus" : nullptr, shownDistance(l.Distance));
            writeHtmlCell(out, "td", isChanged ? "changed" : nullptr, fromText(l.From, names));
            writeHtmlCell(out, "td", isFocus ? "focus" : nullptr, stateWords(l.State));
            out.write("</tr>\n");
        }
        out.write("</table>\n</section>\n");
    }
    out.write("</body>\n</html>\n");
}

// "vertex 3", or "vertex 3 (Paris)" when it has a name.
std::string vertexWords(int32_t v, const VertexNames& names)
{
    std::string s = "vertex " + FormatInt(v);
    if (!names.name(v).empty()) s += " (" + names.name(v) + ")";
    return s;
}

}  // namespace

std::string shownDistance(int64_t distance)
{
    // Matrix entries and label distances on the pages both pass through here, so "no path" looks
    // the same in all tables.
    return shownAsNoPath(distance) ? "~" : number(distance);
}

void writeAllPairsStepsCsv(const WeightView& weights, TextSink& out, SearchControl* control)
{
    out.write("pivot,row,column,before,after\n");
    CsvLines lines(out);
    // Each improvement is written as the trace reports it, so if the trace throws part way, the
    // header and earlier lines have already gone to the sink.
    traceAllPairs(weights, lines, control);
}

void writeAllPairsStepsCsv(const AllPairsSteps& steps, TextSink& out)
{
    out.write("pivot,row,column,before,after\n");
    CsvLines lines(out);
    // Starts at 1 because step 0 is the starting matrix and has no pivot.
    for (int32_t k = 1; k < steps.stepCount(); ++k)
        for (const PivotImprovement* c = steps.improvementsBegin(k); c != steps.improvementsEnd(k); ++c)
            lines.improved(k, *c);
}

void writeSingleSourceStepsCsv(const WeightView& weights, int32_t start, TextSink& out, SearchControl* control)
{
    out.write(kScanCsvHeader);
    CsvLines lines(out);
    traceSingleSource(weights, start, lines, control);
}

void writeSingleSourceStepsCsv(const SingleSourceSteps& steps, TextSink& out)
{
    out.write(kScanCsvHeader);
    CsvLines lines(out);
    for (int32_t s = 1; s < steps.stepCount(); ++s) {
        const SingleSourceSteps::Step& st = steps.step(s);
        if (st.scanned == 0) continue;  // the last pass scans nothing
        // Replays the calls in the order of a live trace. Without scanBegins the count would run
        // on from the previous scan, and without scanDone a scan that lowered nothing would lose
        // its line.
        lines.scanBegins(st.pass, st.scanned);
        for (const LabelImprovement* c = steps.improvementsBegin(s); c != steps.improvementsEnd(s); ++c)
            lines.improved(st.pass, st.scanned, *c);
        lines.scanDone(st.pass, st.scanned);
    }
}

void writeTextbookStepsCsv(const WeightView& weights, int32_t start, TextSink& out, SearchControl* control)
{
    out.write(kTextbookCsvHeader);
    TextbookCsvLines lines(out);
    traceTextbookDijkstra(weights, start, lines, control);
}

void writeTextbookStepsCsv(const TextbookSteps& steps, TextSink& out)
{
    out.write(kTextbookCsvHeader);
    TextbookCsvLines lines(out);
    // The distance at which a vertex settles is read from its label, so the labels are carried
    // along. If vertex 3 drops to 8 in step 1 and to 6 in step 2, and settles in step 3, its lines
    // begin with "3,3,6,".
    std::vector<VertexLabel> labels = steps.labelsAt(0);
    for (int32_t s = 1; s <= steps.settleCount(); ++s) {
        const int32_t u = steps.settled(s);
        lines.settles(s, u, labels[static_cast<size_t>(u)].Distance);
        for (const LabelImprovement* c = steps.improvementsBegin(s); c != steps.improvementsEnd(s); ++c) {
            lines.improved(s, u, *c);
            // Kept up to date for the later steps; otherwise they would print the distances of
            // step 0.
            labels[static_cast<size_t>(c->vertex)].Distance = c->after;
        }
        lines.settleDone(s, u);
    }
}

void writeAllPairsStepsHtml(const AllPairsSteps& steps, const VertexNames& names, TextSink& out,
                            SearchControl* control)
{
    // The page holds a full n x n table for each step, so it grows fast: 100 vertices make 10,000
    // cells a step.
    const int32_t n = steps.size();
    const size_t sn = static_cast<size_t>(n);
    writeHtmlHead(out, "Floid: all-pairs search, " + FormatInt(n) + " vertices, step by step",
                  {{"changed", "9 → 5", "a distance this pivot lowered: before → after"},
                   {"focus", "k", "the pivot's row and column"}},
                  pivotRule());
    std::vector<int32_t> d = steps.matrixAt(0);
    std::vector<int32_t> before(sn * sn);
    std::vector<uint8_t> changed(sn * sn);
    // Step 0 shows the starting matrix. As vertices count from 1, k = 0 matches no row or column
    // and nothing is coloured as the pivot's.
    for (int32_t k = 0; k < steps.stepCount(); ++k) {
        checkCancel(control);
        std::fill(changed.begin(), changed.end(), 0);
        for (const PivotImprovement* c = steps.improvementsBegin(k); c != steps.improvementsEnd(k); ++c) {
            // The matrix is flat, with the n entries of one i side by side: for n = 4, i = 2, j =
            // 3 the index is 1 * 4 + 2 = 6. The table below has to use the same formula, though it
            // runs over j first.
            const size_t at = static_cast<size_t>(c->i - 1) * sn + static_cast<size_t>(c->j - 1);
            before[at] = c->before;
            d[at] = c->after;
            changed[at] = 1;
        }
        writeSectionStart(out, k, pivotCaption(steps, k, names));
        // Laid out as the result table: vertex i's column, vertex j's row.
        out.write("<tr>");
        writeHtmlCell(out, "th", nullptr, "");
        for (int32_t i = 1; i <= n; ++i) writeHtmlCell(out, "th", i == k ? "focus" : nullptr, names.label(i));
        out.write("</tr>\n");
        for (int32_t j = 1; j <= n; ++j) {
            out.write("<tr>");
            writeHtmlCell(out, "th", j == k ? "focus" : nullptr, names.label(j));
            for (int32_t i = 1; i <= n; ++i) {
                const size_t at = static_cast<size_t>(i - 1) * sn + static_cast<size_t>(j - 1);
                // The old value is valid only under this flag, as before keeps entries from
                // earlier steps.
                if (changed[at])
                    writeHtmlCell(out, "td", "changed", shownDistance(before[at]) + " → " + shownDistance(d[at]));
                else
                    writeHtmlCell(out, "td", i == k || j == k ? "focus" : nullptr, shownDistance(d[at]));
            }
            out.write("</tr>\n");
        }
        out.write("</table>\n</section>\n");
    }
    out.write("</body>\n</html>\n");
}

void writeSingleSourceStepsHtml(const SingleSourceSteps& steps, const VertexNames& names, TextSink& out,
                                SearchControl* control)
{
    writeHtmlHead(out,
                  "Deikstra, this program's scan from " + vertexWords(steps.start(), names) + ", " +
                      FormatInt(steps.size()) + " vertices, step by step",
                  {{"changed", "8 → 6", "a label this scan lowered: before → after, and its new From"},
                   {"focus", "v", "the vertex scanned at this step"},
                   {"none", "—", "no predecessor: the start, or a vertex not reached"}},
                  scanRule());
    // Step 0 scans nothing, so the focus is 0 there without asking for a recorded step. The empty
    // note makes writeSectionStart leave out its paragraph.
    writeLabelStepsHtml(
        steps, names, out, control, stateName, "Distance",
        [&](int32_t s) { return s > 0 ? steps.step(s).scanned : 0; },
        [&](int32_t s) { return scanCaption(steps, s, names); }, [](int32_t) { return std::string(); });
}

void writeTextbookStepsHtml(const TextbookSteps& steps, const VertexNames& names, TextSink& out,
                            SearchControl* control)
{
    writeHtmlHead(out,
                  "Deikstra, textbook Dijkstra from " + vertexWords(steps.start(), names) + ", " +
                      FormatInt(steps.size()) + " vertices, step by step",
                  {{"changed", "8 → 6", "a label this step lowered: before → after, and its new From"},
                   {"focus", "u", "the vertex settled at this step"},
                   {"none", "—", "no predecessor: the start, or a vertex not reached"}},
                  textbookRule());
    // Shares the table writer with the scan page but has its own state words and column title.
    // Here settled(s) is also called for step 0, and its result is used directly as the focus.
    writeLabelStepsHtml(
        steps, names, out, control, textbookStateName, "Label", [&](int32_t s) { return steps.settled(s); },
        [&](int32_t s) { return textbookCaption(steps, s, names); },
        [&](int32_t s) {
            // Built anew for each step, so the reader sees the settled vertices and the queue next
            // to the labels they belong to.
            return "Settled: " + settledList(steps, s, names) + ". Queue: " + queueList(steps, s, names) + ".";
        });
}

}  // namespace velorn
