/*
 * Turns the text of a Pajek network into a graph in two stages. The first pass goes line by line,
 * with the current section deciding what a line means, and gathers labels and edges by Pajek
 * number only. Once the whole text is read, the questions of direction and of identifiers are
 * settled, either of which can end the call early with a question and no graph. Only then are the
 * edges carried over from Pajek numbers to the vertices chosen by VertexIds and handed to the
 * GraphBuilder.
 */
#include "formats/pajek_reader.h"

#include <deque>
#include <vector>

#include "base/graph_rules.h"
#include "formats/format_names.h"
#include "graph/read_notes.h"
#include "graph/vertex_ids.h"
#include "graph/weight_field.h"
#include "text/read_fields.h"

namespace velorn {

namespace {

// Blank-separated tokens, the first four (no line needs more, and a line
// of a million tokens costs no more); a double-quoted token may hold
// blanks. `store` keeps the tokens that had to be unescaped.
std::vector<std::string_view> tokens(std::string_view line, std::deque<std::string>& store)
{
    // The views point into `line` or into `store`; a deque is used because adding a string at its
    // end leaves the earlier ones in place, so views already handed out stay valid.
    std::vector<std::string_view> t;
    size_t p = 0;
    while (p < line.size() && t.size() < 4) {
        while (p < line.size() && (line[p] == ' ' || line[p] == '\t')) ++p;
        if (p >= line.size()) break;
        if (line[p] == '"') {
            // A backslash keeps the quote or backslash after it (as Velorn
            // and shlex write them): the token is then unescaped in `store`.
            size_t end = p + 1;
            bool escaped = false;
            while (end < line.size() && line[end] != '"') {
                // Steps over both characters of an escape, so an escaped quote does not end the
                // token: "a\"b" is read up to its last quote and becomes a"b. A backslash before
                // another character is ordinary text.
                if (line[end] == '\\' && end + 1 < line.size() && (line[end + 1] == '"' || line[end + 1] == '\\')) {
                    escaped = true;
                    ++end;
                }
                ++end;
            }
            const std::string_view inner = line.substr(p + 1, std::min(end, line.size()) - p - 1);
            if (escaped) {
                std::string& u = store.emplace_back();
                for (size_t k = 0; k < inner.size(); ++k) {
                    if (inner[k] == '\\' && k + 1 < inner.size() && (inner[k + 1] == '"' || inner[k + 1] == '\\')) ++k;
                    u += inner[k];
                }
                t.push_back(u);
            } else {
                t.push_back(inner);
            }
            p = end + 1;
            continue;
        }
        const size_t s = p;
        while (p < line.size() && line[p] != ' ' && line[p] != '\t') ++p;
        t.push_back(line.substr(s, p - s));
    }
    return t;
}

// Checks only that the field holds digits; the range is the caller's to check, since a count and a
// vertex number have different limits. An empty s is possible: tokens() returns one for "".
int64_t numberOf(std::string_view s, int64_t line, size_t field, const char* what)
{
    const int64_t v = digitsField(s);
    if (v < 0) throw GraphFileError(at(line, field) + ": " + shown(s) + " is not " + what);
    if (s.empty()) throw GraphFileError(at(line, field) + ": " + what + " is missing");
    return v;
}

}  // namespace

ReadOutcome readPajek(std::string_view text, const ReadAnswers& answers, SearchControl* control)
{
    ReadOutcome out;
    out.format = formatName(GraphFormat::Pajek).name;
    enum Section { Before, Vertices, Edges } section = Before;
    int64_t n = -1;
    std::vector<std::string> label;  // by Pajek number
    struct Edge {
        int64_t u, v;
        uint16_t w;
        bool weighted;
    };
    std::vector<Edge> edges;
    int64_t decimals = 0, unweighted = 0, arcs = 0;
    std::deque<std::string> store;
    bool inArcs = false;
    // A Pajek line is a line: a quote in a label never runs on to the next.
    forEachDataLine<false>(
        text,
        [&](std::string_view line, int64_t number) {
            const std::string_view t = trimBlanks(line);
            // Invalidates the tokens of the line before, so whatever must outlive a line, such as
            // a label, is copied into a string.
            store.clear();
            if (t[0] == '*') {
                const std::vector<std::string_view> w = tokens(t, store);
                const std::string head = asciiLower(w[0]);
                if (head == "*vertices") {
                    if (w.size() < 2) throw GraphFileError(lineNo(number) + ": \"*Vertices\" without a count");
                    n = numberOf(w[1], number, 2, "a count of vertices");
                    if (n > MaxVertices)
                        throw GraphFileError("has " + std::to_string(n) + " vertices; " + atMostVertices());
                    // Slot 0 stays unused so that a Pajek number is its own index. n is checked
                    // against MaxVertices first, so a huge count is refused before it can reserve
                    // memory.
                    label.assign(static_cast<size_t>(n) + 1, std::string());
                    section = Vertices;
                } else if (head == "*edges" || head == "*arcs") {
                    if (n < 0) throw GraphFileError(lineNo(number) + ": " + std::string(w[0]) + " before \"*Vertices\"");
                    section = Edges;
                    inArcs = head == "*arcs";
                } else if (head == "*network" || head == "*description") {
                } else {
                    throw GraphFileError(lineNo(number) + ": the section " + shown(w[0]) +
                                         " is not read; save the network with \"*Edges\" or \"*Arcs\" lines");
                }
                return true;
            }
            const std::vector<std::string_view> w = tokens(t, store);
            if (section == Before)
                throw GraphFileError(lineNo(number) + " comes before the \"*Vertices\" line");
            if (section == Vertices) {
                const int64_t k = numberOf(w[0], number, 1, "a vertex number");
                if (k < 1 || k > n) throw GraphFileError(notAmongVertices(at(number, 1), std::string(w[0]), n));
                // A vertex listed twice keeps its later label, and tokens after the label, such as
                // coordinates, are ignored. A label of "" leaves the slot empty, as if none were
                // given.
                if (w.size() >= 2) label[static_cast<size_t>(k)] = std::string(w[1]);
                return true;
            }
            if (w.size() < 2)
                throw GraphFileError(lineNo(number) + " should read \"FROM TO WEIGHT\"; it reads " + shown(t));
            // Two numbers alone make an edge of weight 1: "3 5" joins 3 and 5 at weight 1 and is
            // counted in `unweighted` for a note.
            Edge e{numberOf(w[0], number, 1, "a vertex number"), numberOf(w[1], number, 2, "a vertex number"), 1,
                   w.size() >= 3};
            for (int64_t v : {e.u, e.v})
                if (v < 1 || v > n) throw GraphFileError(notAmongVertices(lineNo(number), std::to_string(v), n));
            arcs += inArcs;
            if (e.weighted) {
                bool decimal;
                e.w = weightField(w[2], false, false, number, 3, decimal);
                decimals += decimal;
            } else {
                ++unweighted;
            }
            edges.push_back(e);
            return true;
        },
        control);
    if (n < 0) throw GraphFileError("has no \"*Vertices\" line");
    if (n < MinVertices) throw GraphFileError("has " + std::to_string(n) + " vertex; " + atLeastVertices());
    if (arcs)
        if (std::optional<ReadQuestion> q = askDirected("its edges are \"*Arcs\"", answers, out.notes)) {
            out.question = std::move(q);
            return out;
        }
    // Labels are the identifiers; a vertex without one keeps its number.
    VertexIds ids;
    bool labelled = false;
    for (int64_t k = 1; k <= n; ++k) {
        labelled |= !label[static_cast<size_t>(k)].empty();
        if (label[static_cast<size_t>(k)].empty()) label[static_cast<size_t>(k)] = std::to_string(k);
        ids.add(label[static_cast<size_t>(k)]);
    }
    // The filled-in numbers count too: if vertex 2 is labelled "3" and vertex 3 has no label, both
    // are called "3" and the file is refused.
    if (ids.distinct() < static_cast<size_t>(n))
        throw GraphFileError("gives two vertices the same label; each vertex needs a label of its own");
    ids.decide("the file", answers.idsAreNumbers);
    if (ids.doubtful()) {
        out.question = ids.question();
        return out;
    }
    GraphBuilder builder;
    // An edge's end goes from Pajek number to label to vertex, as the number VertexIds gives a
    // label need not be the Pajek one.
    auto vertex = [&](int64_t k) { return ids.vertexOf(label[static_cast<size_t>(k)]); };
    for (const Edge& e : edges) builder.add(vertex(e.u), vertex(e.v), e.w);
    out.names = ids.names();
    if (labelled && !ids.note().empty()) out.notes.insert(out.notes.begin(), ids.note());
    out.graph = finishEdges(builder, ids.count(), out.notes);
    if (unweighted) out.notes.push_back(unweightedNote(unweighted, "weight"));
    if (decimals) out.notes.push_back(decimalsNote(decimals));
    return out;
}

}  // namespace velorn
