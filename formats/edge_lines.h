// The part every list of edges shares (edge lists, NetworkX lines,
// adjacency lists, LGL): two vertex identifiers and a weight per edge, the
// identifiers read by the rules of graph/vertex_ids.h, each pair once
// whichever way round (the smallest weight kept), self-loops left out.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/search_control.h"
#include "formats/format_names.h"
#include "graph/read_outcome.h"

namespace velorn {

struct EdgeLine {
    std::string_view u, v, w;  // w empty: no weight given (weight 1)
    size_t uField = 1, vField = 2, wField = 3;  // for messages, from 1
    bool decimalComma = false;
    bool single = false;  // a vertex alone (no edge): only u
};

// Splits one data line into its edges, calling `edge` for each (a line of
// an adjacency list holds several); false to skip the line (a line of
// empty fields). Throws GraphFileError for a line that is no edge.
using EdgeSink = std::function<void(const EdgeLine&)>;
using EdgeLineParser = std::function<bool(std::string_view line, int64_t number, const EdgeSink& edge)>;

// Reads every data line after `skipLines` data lines (a header) as the
// format given. `answers.idsAreNumbers` answers the doubt about integer
// ids with gaps; without it the outcome holds the question.
// `hashLines`: lines starting with "#" are data (LGL), not comments. The
// parser sees the lines from the first again for each new reading.
ReadOutcome readEdgeLines(std::string_view text, GraphFormat format, size_t skipLines, const EdgeLineParser& parse,
                          const ReadAnswers& answers, SearchControl* control, bool hashLines = false);

}  // namespace velorn
