// GraphML files (NetworkX write_graphml, igraph, yEd, Gephi). A node's
// identifier (vertex_ids.h) is its "name" attribute when it has one
// (igraph), else its id. The weight is the edge attribute named "weight",
// else the only numeric edge attribute; with several and none named
// "weight", the reader asks which one. Edges without a numeric attribute
// get weight 1.
#pragma once

#include <string_view>

#include "base/search_control.h"
#include "graph/read_outcome.h"

namespace velorn {

ReadOutcome readGraphml(std::string_view text, const ReadAnswers& answers, SearchControl* control = nullptr);

}  // namespace velorn
