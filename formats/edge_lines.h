// The part every list of edges shares (edge lists, NetworkX lines): two
// vertex identifiers and a weight per line, the identifiers read by the
// rules of vertex_ids.h, each pair once whichever way round, a pair given
// twice with different weights an error naming both lines.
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
};

// Splits one data line; false to skip it (a line of empty fields).
// Throws GraphFileError for a line that is no edge.
using EdgeLineParser = std::function<bool(std::string_view line, int64_t number, EdgeLine& out)>;

// Reads every data line after `skipLines` data lines (a header) as the
// format given (EdgeList, NetworkxLines).
ReadOutcome readEdgeLines(std::string_view text, GraphFormat format, size_t skipLines, const EdgeLineParser& parse,
                          SearchControl* control);

}  // namespace velorn
