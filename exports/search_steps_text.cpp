#include "exports/search_steps_text.h"

#include <vector>

#include "text/int_text.h"
#include "text/xml_escape.h"

namespace velorn {

namespace {

std::string number(int64_t v) { return std::to_string(v); }

std::string plural(size_t count, const char* one, const char* many)
{
    return number(static_cast<int64_t>(count)) + " " + (count == 1 ? one : many);
}

// "vertex 3", or "vertex 3 (Paris)" when it has a name.
std::string vertexWords(int32_t v, const VertexNames& names)
{
    std::string s = "vertex " + FormatInt(v);
    if (!names.name(v).empty()) s += " (" + names.name(v) + ")";
    return s;
}

class CsvLines final : public AllPairsStepSink, public SingleSourceStepSink {
public:
    explicit CsvLines(TextSink& out) : out_(out) {}
    void improved(int32_t k, const PivotImprovement& c) override
    {
        line_ = number(k) + ',' + number(c.i) + ',' + number(c.j) + ',' + number(c.before) + ',' + number(c.after);
        flush();
    }
    void scanBegins(int32_t, int32_t) override { improvedInScan_ = 0; }
    void improved(int32_t pass, int32_t scanned, const LabelImprovement& c) override
    {
        line_ = number(pass) + ',' + number(scanned) + ',' + number(c.vertex) + ',' +
                (c.stateBefore == Unreached ? std::string() : number(c.before)) + ',' + number(c.after);
        flush();
        ++improvedInScan_;
    }
    void scanDone(int32_t pass, int32_t scanned) override
    {
        if (improvedInScan_ > 0) return;
        line_ = number(pass) + ',' + number(scanned) + ",,,";
        flush();
    }

private:
    void flush()
    {
        line_ += '\n';
        out_.write(line_);
    }
    TextSink& out_;
    std::string line_;
    int64_t improvedInScan_ = 0;
};

void writeHtmlText(TextSink& out, std::string_view text)
{
    out.write(xmlEscaped(text));
}

void writeHtmlHead(TextSink& out, std::string_view title)
{
    out.write("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n<title>");
    writeHtmlText(out, title);
    out.write("</title>\n<style>\n"
              "body { font-family: sans-serif; margin: 1em; }\n"
              "section { break-inside: avoid; margin-bottom: 1.5em; }\n"
              "table { border-collapse: collapse; font-size: 0.9em; }\n"
              "th, td { border: 1px solid #999; padding: 0.15em 0.4em; text-align: right; }\n"
              "th { background: #e4e4e4; }\n"
              "th.pivot, td.pivot { background: #dde8f6; }\n"
              "td.changed { background: #ffe08a; font-weight: bold; }\n"
              "td.scanning { background: #dde8f6; }\n"
              "</style>\n</head>\n<body>\n<h1>");
    writeHtmlText(out, title);
    out.write("</h1>\n");
}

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

void writeSectionStart(TextSink& out, int32_t step, const std::string& caption)
{
    out.write("<section id=\"step-" + number(step) + "\">\n<h2>");
    writeHtmlText(out, caption);
    out.write("</h2>\n<table>\n");
}

}  // namespace

std::string shownDistance(int64_t distance)
{
    return shownAsNoPath(distance) ? "~" : number(distance);
}

const char* stateName(uint8_t state)
{
    switch (state) {
    case Pending: return "pending";
    case Scanned: return "scanned";
    default: return "unreached";
    }
}

std::string pivotCaption(const AllPairsSteps& steps, int32_t k, const VertexNames& names)
{
    if (k == 0) return "Start: the weights, 0 on the diagonal, ~ for no edge";
    return "Pivot " + FormatInt(k) + " of " + FormatInt(steps.size()) + ": " +
           plural(steps.improvementCount(k), "distance", "distances") + " improved through " + vertexWords(k, names);
}

std::string scanCaption(const SingleSourceSteps& steps, int32_t s, const VertexNames& names)
{
    if (s == 0) {
        if (steps.start() < 1 || steps.start() > steps.size())
            return "Start: vertex " + FormatInt(steps.start()) + " is not in the graph; every vertex stays unreached";
        return "Start: " + vertexWords(steps.start(), names) + " at distance 0, every other vertex unreached";
    }
    const SingleSourceSteps::Step& st = steps.step(s);
    if (st.scanned == 0) return "Pass " + FormatInt(st.pass) + " finds no pending vertex: the search ends";
    return "Pass " + FormatInt(st.pass) + ", scanning " + vertexWords(st.scanned, names) + ": " +
           number(static_cast<int64_t>(steps.improvementCount(s))) + " improved";
}

void writeAllPairsStepsCsv(const WeightView& weights, TextSink& out, SearchControl* control)
{
    out.write("pivot,row,column,before,after\n");
    CsvLines lines(out);
    traceAllPairs(weights, lines, control);
}

void writeAllPairsStepsCsv(const AllPairsSteps& steps, TextSink& out)
{
    out.write("pivot,row,column,before,after\n");
    CsvLines lines(out);
    for (int32_t k = 1; k < steps.stepCount(); ++k)
        for (const PivotImprovement* c = steps.improvementsBegin(k); c != steps.improvementsEnd(k); ++c)
            lines.improved(k, *c);
}

void writeSingleSourceStepsCsv(const WeightView& weights, int32_t start, TextSink& out, SearchControl* control)
{
    out.write("pass,scanned,vertex,before,after\n");
    CsvLines lines(out);
    traceSingleSource(weights, start, lines, control);
}

void writeSingleSourceStepsCsv(const SingleSourceSteps& steps, TextSink& out)
{
    out.write("pass,scanned,vertex,before,after\n");
    CsvLines lines(out);
    for (int32_t s = 1; s < steps.stepCount(); ++s) {
        const SingleSourceSteps::Step& st = steps.step(s);
        if (st.scanned == 0) continue;  // the last pass scans nothing
        lines.scanBegins(st.pass, st.scanned);
        for (const LabelImprovement* c = steps.improvementsBegin(s); c != steps.improvementsEnd(s); ++c)
            lines.improved(st.pass, st.scanned, *c);
        lines.scanDone(st.pass, st.scanned);
    }
}

void writeAllPairsStepsHtml(const AllPairsSteps& steps, const VertexNames& names, TextSink& out,
                            SearchControl* control)
{
    const int32_t n = steps.size();
    const size_t sn = static_cast<size_t>(n);
    writeHtmlHead(out, "Floid: all-pairs search, " + FormatInt(n) + " vertices, step by step");
    std::vector<int32_t> d = steps.matrixAt(0);
    std::vector<int32_t> before(sn * sn);
    std::vector<uint8_t> changed(sn * sn);
    for (int32_t k = 0; k < steps.stepCount(); ++k) {
        checkCancel(control);
        std::fill(changed.begin(), changed.end(), 0);
        for (const PivotImprovement* c = steps.improvementsBegin(k); c != steps.improvementsEnd(k); ++c) {
            const size_t at = static_cast<size_t>(c->i - 1) * sn + static_cast<size_t>(c->j - 1);
            before[at] = c->before;
            d[at] = c->after;
            changed[at] = 1;
        }
        writeSectionStart(out, k, pivotCaption(steps, k, names));
        // Laid out as the result table: vertex i's column, vertex j's row.
        out.write("<tr>");
        writeHtmlCell(out, "th", nullptr, "");
        for (int32_t i = 1; i <= n; ++i) writeHtmlCell(out, "th", i == k ? "pivot" : nullptr, names.label(i));
        out.write("</tr>\n");
        for (int32_t j = 1; j <= n; ++j) {
            out.write("<tr>");
            writeHtmlCell(out, "th", j == k ? "pivot" : nullptr, names.label(j));
            for (int32_t i = 1; i <= n; ++i) {
                const size_t at = static_cast<size_t>(i - 1) * sn + static_cast<size_t>(j - 1);
                if (changed[at])
                    writeHtmlCell(out, "td", "changed", shownDistance(before[at]) + " → " + shownDistance(d[at]));
                else
                    writeHtmlCell(out, "td", i == k || j == k ? "pivot" : nullptr, shownDistance(d[at]));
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
    const int32_t n = steps.size();
    writeHtmlHead(out, "Deikstra: single-source search from " + vertexWords(steps.start(), names) + ", " +
                           FormatInt(n) + " vertices, step by step");
    std::vector<VertexLabel> labels = steps.labelsAt(0);
    std::vector<int64_t> before(static_cast<size_t>(n) + 1);
    std::vector<uint8_t> changed(static_cast<size_t>(n) + 1);
    for (int32_t s = 0; s < steps.stepCount(); ++s) {
        checkCancel(control);
        std::fill(changed.begin(), changed.end(), 0);
        const int32_t scanned = s > 0 ? steps.step(s).scanned : 0;  // 0 also for the last pass
        for (const LabelImprovement* c = steps.improvementsBegin(s); c != steps.improvementsEnd(s); ++c) {
            before[static_cast<size_t>(c->vertex)] = c->before;
            labels[static_cast<size_t>(c->vertex)] = {scanned, c->after, Pending};
            changed[static_cast<size_t>(c->vertex)] = 1;
        }
        if (scanned) labels[static_cast<size_t>(scanned)].State = Scanned;
        writeSectionStart(out, s, scanCaption(steps, s, names));
        out.write("<tr><th>Vertex</th><th>Distance</th><th>From</th><th>State</th></tr>\n");
        for (int32_t v = 1; v <= n; ++v) {
            const VertexLabel& l = labels[static_cast<size_t>(v)];
            out.write("<tr>");
            writeHtmlCell(out, "th", v == scanned ? "pivot" : nullptr, names.label(v));
            if (changed[static_cast<size_t>(v)])
                writeHtmlCell(out, "td", "changed",
                              shownDistance(before[static_cast<size_t>(v)]) + " → " + shownDistance(l.Distance));
            else
                writeHtmlCell(out, "td", v == scanned ? "scanning" : nullptr, shownDistance(l.Distance));
            writeHtmlCell(out, "td", changed[static_cast<size_t>(v)] ? "changed" : nullptr, FormatInt(l.From));
            writeHtmlCell(out, "td", v == scanned ? "scanning" : nullptr, stateName(l.State));
            out.write("</tr>\n");
        }
        out.write("</table>\n</section>\n");
    }
    out.write("</body>\n</html>\n");
}

}  // namespace velorn
