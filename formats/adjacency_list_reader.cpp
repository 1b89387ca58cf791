/*
 * Recognises and reads three forms of neighbour lists. Each reader only supplies a parser that
 * turns a line into edges; readEdgeLines runs it and takes care of ids, weights and the graph.
 * Where neighbours stand on lines of their own, the parser remembers the current vertex between
 * lines, and it has to cope with being run again from the first line. Heading vertices are also
 * sent alone, so one without neighbours still becomes a vertex.
 */
#include "formats/adjacency_list_reader.h"

#include <vector>

#include "formats/edge_lines.h"
#include "formats/networkx_lines_reader.h"
#include "text/read_fields.h"

namespace velorn {

namespace {

// The data lines of a text, up to `count`.
std::vector<std::string_view> firstDataLines(std::string_view text, size_t count, bool hashLines)
{
    // The views point into the caller's text. Only the first 65536 bytes are searched, so the last
    // line found may be cut off.
    std::vector<std::string_view> lines;
    forEachLine(text.substr(0, 1 << 16), [&](std::string_view line) {
        const std::string_view t = trimBlanks(line);
        if (t.empty() || (!hashLines && t[0] == '#')) return true;
        lines.push_back(t);
        // Returning false ends the search once enough lines are held.
        return lines.size() < count;
    });
    return lines;
}

}  // namespace

bool isMultilineAdjacency(std::string_view text)
{
    const std::vector<std::string_view> lines = firstDataLines(text, 2, false);
    if (lines.empty()) return false;
    const std::vector<std::string_view> w = blankSeparatedWords(lines[0]);
    if (w.size() != 2 || digitsField(w[1]) < 0) return false;
    // A count of 0 has no neighbour line to check, so it is accepted by itself. Otherwise "a 2"
    // needs a following line such as "b {}"; followed by "b 3" it is refused.
    return digitsField(w[1]) == 0 || (lines.size() == 2 && lines[1].find('{') != std::string_view::npos);
}

bool looksLikeLgl(std::string_view text)
{
    // Without the extension: at least two vertices, one with a neighbour,
    // and nothing a comment or a matrix row could be.
    const std::vector<std::string_view> lines = firstDataLines(text, 64, true);
    if (lines.empty() || lines[0][0] != '#') return false;
    int heads = 0, neighbours = 0;
    for (std::string_view l : lines) {
        const std::vector<std::string_view> w = blankSeparatedWords(l);
        if (l[0] == '#') {
            // A heading has one word after "#", so a comment such as "# my graph" rules the form
            // out.
            if (blankSeparatedWords(l.substr(1)).size() != 1) return false;
            ++heads;
        } else if (w.size() > 2 || l[0] == '%' || (w.size() == 2 && digitsField(w[1]) < 0)) {
            return false;
        } else {
            ++neighbours;
        }
    }
    // "# a", "b 3", "# c" gives two heads and one neighbour and passes. An edge list under a
    // single one-word comment has one head and fails.
    return heads >= 2 && neighbours >= 1;
}

ReadOutcome readAdjacencyList(std::string_view text, const ReadAnswers& answers, SearchControl* control)
{
    std::vector<std::string_view> words;
    const EdgeLineParser parse = [&](std::string_view line, int64_t, const EdgeSink& edge) {
        words = blankSeparatedWords(line);
        EdgeLine e;
        // Needs a line with at least one word.
        e.u = words[0];
        e.single = true;
        edge(e);
        e.single = false;
        for (size_t k = 1; k < words.size(); ++k) {
            e.v = words[k];
            // Fields count from 1 and the heading vertex is field 1: "a b c" sends a alone, then
            // a-b with field 2 and a-c with field 3.
            e.vField = k + 1;
            edge(e);
        }
        return true;
    };
    return readEdgeLines(text, GraphFormat::AdjacencyList, 0, parse, answers, control);
}

ReadOutcome readMultilineAdjacencyList(std::string_view text, const ReadAnswers& answers, SearchControl* control)
{
    std::string_view u;
    // The neighbour lines still due under u; at 0 the next line has to be a heading.
    int64_t left = 0, lastLine = 0;
    const EdgeLineParser parse = [&](std::string_view line, int64_t number, const EdgeSink& edge) {
        // A reading can be broken off inside edge() with lines still due. The test includes
        // equality because that can happen on the very first data line, which then comes again
        // with the same number.
        if (number <= lastLine) left = 0;  // a new reading from the first line
        lastLine = number;
        line = trimBlanks(line);
        const size_t brace = line.find('{');
        const std::string_view head = trimBlanks(line.substr(0, brace));
        const std::vector<std::string_view> w = blankSeparatedWords(head);
        EdgeLine e;
        if (left == 0) {
            if (w.size() != 2 || digitsField(w[1]) < 0 || brace != std::string_view::npos)
                throw GraphFileError(lineNo(number) + " should read \"VERTEX COUNT\" (a vertex and how many lines of "
                                     "neighbours follow); it reads " + shown(line));
            u = w[0];
            // Set before edge() is called; a count of 0 leaves the next line to be a heading too.
            left = digitsField(w[1]);
            e.u = u;
            e.single = true;
            edge(e);
            return true;
        }
        --left;
        if (w.size() != 1)
            throw GraphFileError(lineNo(number) + " should read \"NEIGHBOUR {DATA}\"; it reads " + shown(line));
        e.u = u;
        e.v = w[0];
        if (brace != std::string_view::npos) {
            const std::string_view dict = line.substr(brace);
            e.w = networkxWeight(dict);
            // Data without a weight means weight 1, but a weight that is there and unreadable must
            // not silently become 1.
            if (e.w.empty() && dict.find("weight") != std::string_view::npos)
                throw GraphFileError(lineNo(number) + ": the weight in " + shown(dict) + " cannot be read");
        }
        e.wField = 2;
        edge(e);
        return true;
    };
    ReadOutcome out = readEdgeLines(text, GraphFormat::MultilineAdjacencyList, 0, parse, answers, control);
    // A heading that promises 3 neighbours with 1 line after it ends 2 early. A pending question
    // goes first, as the caller has to answer it before the file is read in full.
    if (left && !out.question)
        throw GraphFileError("ends " + std::to_string(left) + " neighbour lines early; the file may have been cut short");
    return out;
}

ReadOutcome readLgl(std::string_view text, const ReadAnswers& answers, SearchControl* control)
{
    // Needs no reset for a new reading: a neighbour line ahead of the first heading already throws
    // in the first one.
    std::string_view u;
    const EdgeLineParser parse = [&](std::string_view line, int64_t number, const EdgeSink& edge) {
        line = trimBlanks(line);
        EdgeLine e;
        if (line[0] == '#') {
            const std::vector<std::string_view> w = blankSeparatedWords(line.substr(1));
            if (w.size() != 1) throw GraphFileError(lineNo(number) + " should read \"# VERTEX\"; it reads " + shown(line));
            u = w[0];
            e.u = u;
            e.single = true;
            edge(e);
            return true;
        }
        const std::vector<std::string_view> w = blankSeparatedWords(line);
        if (u.empty()) throw GraphFileError(lineNo(number) + " comes before the first \"# VERTEX\" line");
        if (w.size() > 2)
            throw GraphFileError(lineNo(number) + " should read \"NEIGHBOUR\" or \"NEIGHBOUR WEIGHT\"; it reads " +
                                 shown(line));
        e.u = u;
        e.v = w[0];
        // The neighbour is field 1 here, since u comes from an earlier line.
        e.vField = 1;
        if (w.size() == 2) e.w = w[1];
        e.wField = 2;
        edge(e);
        return true;
    };
    // The last argument keeps "#" lines as data; as comments the headings would be lost.
    return readEdgeLines(text, GraphFormat::Lgl, 0, parse, answers, control, true);
}

}  // namespace velorn
