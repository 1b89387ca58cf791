// Lists that give a vertex, then its neighbours:
// - NetworkX's write_adjlist: "u v1 v2 ..." per line, each edge once,
//   unweighted; a vertex alone on its line has no edges;
// - NetworkX's write_multiline_adjlist: "u d", then d lines "v {data}",
//   the weight from the data;
// - LGL (igraph write_lgl, Large Graph Layout): "# u", then "v [weight]"
//   lines.
// Ids follow graph/vertex_ids.h; edges without a weight get weight 1,
// with a note.
#pragma once

#include <string_view>

#include "base/search_control.h"
#include "graph/read_outcome.h"

namespace velorn {

// Whether text that starts as `first` (its first data line) is NetworkX's
// multi-line form: "u d" with d a count, the next line holding data.
bool isMultilineAdjacency(std::string_view text);
// Whether the text is LGL: its first line "# u", every line "# u", "v" or
// "v weight" (the first lines are looked at).
bool looksLikeLgl(std::string_view text);

ReadOutcome readAdjacencyList(std::string_view text, const ReadAnswers& answers = {}, SearchControl* control = nullptr);
ReadOutcome readMultilineAdjacencyList(std::string_view text, const ReadAnswers& answers = {},
                                       SearchControl* control = nullptr);
ReadOutcome readLgl(std::string_view text, const ReadAnswers& answers = {}, SearchControl* control = nullptr);

}  // namespace velorn
