// GML files (NetworkX write_gml, igraph, Cytoscape): "graph [ node [ id 0
// label "a" ] edge [ source 0 target 1 weight 80 ] ]". A node's label,
// or its id when it has none, is its identifier (vertex_ids.h); an edge's
// weight is its "weight" entry, weight 1 when it has none.
#pragma once

#include <string_view>

#include "base/search_control.h"
#include "graph/read_outcome.h"

namespace velorn {

ReadOutcome readGml(std::string_view text, SearchControl* control = nullptr);

}  // namespace velorn
