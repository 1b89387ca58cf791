/*
 * Reads a shortest-path file line by line and checks it against its own problem line. Each arc
 * goes both to a builder, which makes the edges, and to a plain list that keeps its direction.
 * After the last line the count of arcs is compared with the promised one, then the list shows
 * whether the arcs can stand for undirected edges. If not, the outcome may carry a question in
 * place of a graph.
 */
#include "formats/dimacs_reader.h"

#include <vector>

#include "base/graph_rules.h"
#include "formats/format_names.h"
#include "graph/read_notes.h"
#include "graph/weight_field.h"
#include "text/read_fields.h"

namespace velorn {

namespace {

// Accepts 1 to n. The problem line's own counts pass through here too, with their ceilings as n,
// so a count of 0 is refused as well.
int64_t vertexOf(std::string_view s, int64_t n, int64_t line, size_t field)
{
    const int64_t v = digitsField(s);
    if (v < 0) throw GraphFileError(at(line, field) + ": " + shown(s) + " is not a vertex number");
    if (s.empty() || v < 1 || v > n)
        throw GraphFileError(notAmongVertices(at(line, field), std::string(s), n) + " that the \"p\" line gives");
    return v;
}

}  // namespace

ReadOutcome readDimacs(std::string_view text, const ReadAnswers& answers, SearchControl* control)
{
    ReadOutcome out;
    out.format = formatName(GraphFormat::Dimacs).name;
    // n stays -1 until the problem line is read; the tests for a second, a late or an absent one
    // rest on that.
    int64_t n = -1, promised = 0, arcs = 0, decimals = 0;
    GraphBuilder builder;
    std::vector<Arc> all;
    forEachDataLine(
        text,
        [&](std::string_view line, int64_t number) {
            const std::vector<std::string_view> w = blankSeparatedWords(line);
            // The "c" has to be a word of its own: a line starting "cost" is refused further down.
            if (w.empty() || w[0] == "c") return true;
            if (w[0] == "p") {
                if (n >= 0) throw GraphFileError(lineNo(number) + ": a second \"p\" line");
                // A bare "p" skips this test and gets the message about the line's form below.
                if (w.size() >= 2 && w[1] != "sp")
                    throw GraphFileError(lineNo(number) + ": " + shown(line) + " is a DIMACS \"" + std::string(w[1]) +
                                         "\" problem, not a shortest-path one (\"p sp\"); its lines mean other "
                                         "things than weights, so write the graph as \"p sp VERTICES ARCS\" with "
                                         "\"a FROM TO WEIGHT\" lines, or as an edge list");
                if (w.size() != 4)
                    throw GraphFileError(lineNo(number) + ": the problem line should read \"p sp VERTICES ARCS\"; it "
                                                          "reads " + shown(line));
                n = vertexOf(w[2], MaxVertices, number, 3);
                if (n < MinVertices) throw GraphFileError(lineNo(number) + ": " + atLeastVertices() + " vertices");
                promised = vertexOf(w[3], int64_t(1) << 40, number, 4);
                return true;
            }
            if (w[0] != "a")
                throw GraphFileError(lineNo(number) + " starts with " + shown(w[0]) +
                                     "; a DIMACS shortest-path file holds only \"c\", \"p\" and \"a\" lines");
            // Without n the ends of an arc could not be checked against their range.
            if (n < 0) throw GraphFileError(lineNo(number) + ": an arc before the \"p sp\" line that gives the count of vertices");
            if (w.size() != 4)
                throw GraphFileError(lineNo(number) + " should read \"a FROM TO WEIGHT\"; it reads " + shown(line));
            const int64_t u = vertexOf(w[1], n, number, 2), v = vertexOf(w[2], n, number, 3);
            bool decimal;
            const uint16_t weight = weightField(w[3], false, false, number, 4, decimal);
            decimals += decimal;
            builder.add(static_cast<int32_t>(u), static_cast<int32_t>(v), weight);
            // The builder joins both directions into one edge, so the direction and weight of each
            // arc are kept here for arcShape.
            all.push_back({static_cast<int32_t>(u), static_cast<int32_t>(v), weight});
            // Counts lines, not edges: "a 1 2 7" and "a 2 1 7" make one edge but two arcs, as the
            // problem line counts them.
            ++arcs;
            return true;
        },
        control);
    if (n < 0) throw GraphFileError("has no \"p sp VERTICES ARCS\" line");
    // The counts must match exactly, so surplus arcs fail too.
    if (arcs != promised)
        throw GraphFileError("holds " + std::to_string(arcs) + " arcs, but its \"p\" line promises " +
                             std::to_string(promised) + "; the file may have been cut short");
    // Arcs that come in pairs of both directions at one weight are edges.
    if (arcShape(std::move(all)) != ArcShape::Symmetric)
        if (std::optional<ReadQuestion> q = askDirected("arcs without their reverse at the same weight", answers,
                                                        out.notes)) {
            // Returns before the graph is built; the caller reads the file again with an answer.
            out.question = std::move(q);
            return out;
        }
    // n comes from the problem line, not from the highest number used, so vertices without arcs
    // remain in the graph.
    out.graph = finishEdges(builder, static_cast<int32_t>(n), out.notes);
    if (decimals) out.notes.push_back(decimalsNote(decimals));
    return out;
}

}  // namespace velorn
