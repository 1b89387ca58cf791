// Pajek network files (.net; NetworkX write_pajek, igraph): "*Vertices N"
// with one line per vertex ("k label ..."), then "*Edges" or "*Arcs" with
// "u v weight" lines. Labels are the vertices' identifiers (vertex_ids.h);
// without labels the vertices keep their numbers.
#pragma once

#include <string_view>

#include "base/search_control.h"
#include "graph/read_outcome.h"

namespace velorn {

ReadOutcome readPajek(std::string_view text, const ReadAnswers& answers = {}, SearchControl* control = nullptr);

}  // namespace velorn
