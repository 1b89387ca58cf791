/*
 * Turns lines of two vertex names and a Python dict into edges, by giving readEdgeLines a parser
 * for one line. The recognition test and the parser cut off the vertices with the same token
 * helper, and the weight is searched for in the dict's text rather than by parsing Python.
 */
#include "formats/networkx_lines_reader.h"

#include "formats/edge_lines.h"
#include "text/read_fields.h"

namespace velorn {

namespace {

// The next blank-separated token at or after pos.
std::string_view token(std::string_view s, size_t& pos)
{
    while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t')) ++pos;
    const size_t start = pos;
    while (pos < s.size() && s[pos] != ' ' && s[pos] != '\t' && s[pos] != '{') ++pos;
    // Also stops at '{', so "1 2{}" still gives "2"; a '{' at pos gives an empty token, which the
    // callers take as a missing vertex.
    return s.substr(start, pos - start);
}

}  // namespace

std::string_view networkxWeight(std::string_view dict)
{
    for (std::string_view key : {std::string_view("'weight'"), std::string_view("\"weight\"")}) {
        const size_t k = dict.find(key);
        if (k == std::string_view::npos) continue;
        // For {'weight': 80} the key is at 1, so p starts at 9 on the colon and the value runs
        // from 11 up to the brace at 13.
        size_t p = k + key.size();
        while (p < dict.size() && dict[p] == ' ') ++p;
        if (p >= dict.size() || dict[p] != ':') continue;
        ++p;
        while (p < dict.size() && dict[p] == ' ') ++p;
        const size_t start = p;
        while (p < dict.size() && dict[p] != ',' && dict[p] != '}') ++p;
        return trimBlanks(dict.substr(start, p - start));
    }
    return {};
}

bool isNetworkxLine(std::string_view line)
{
    line = trimBlanks(line);
    size_t pos = 0;
    if (token(line, pos).empty() || token(line, pos).empty()) return false;
    while (pos < line.size() && line[pos] == ' ') ++pos;
    return pos < line.size() && line[pos] == '{' && line.back() == '}';
}

ReadOutcome readNetworkxLines(std::string_view text, const ReadAnswers& answers, SearchControl* control)
{
    const EdgeLineParser parse = [](std::string_view line, int64_t number, const EdgeSink& edge) {
        EdgeLine e;
        line = trimBlanks(line);
        size_t pos = 0;
        e.u = token(line, pos);
        e.v = token(line, pos);
        while (pos < line.size() && line[pos] == ' ') ++pos;
        if (e.u.empty() || e.v.empty() || pos >= line.size() || line[pos] != '{' || line.back() != '}')
            throw GraphFileError(lineNo(number) +
                                 " is not an edge of NetworkX's edge list (two vertices, then the edge's data "
                                 "such as {'weight': 80})");
        const std::string_view dict = line.substr(pos);
        e.w = networkxWeight(dict);
        e.wField = 3;
        // An empty weight with the word present, as in {'weight': }, is an error here, so that it
        // does not pass for an edge without a weight.
        if (e.w.empty() && dict.find("weight") != std::string_view::npos)
            throw GraphFileError(lineNo(number) + ": the weight in " + shown(dict) + " cannot be read");
        edge(e);
        return true;
    };
    return readEdgeLines(text, GraphFormat::NetworkxLines, 0, parse, answers, control);
}

}  // namespace velorn
