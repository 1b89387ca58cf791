// GML files (NetworkX write_gml, igraph, R igraph, Cytoscape): "graph [
// node [ id 0 label "a" ] edge [ source 0 target 1 weight 80 ] ]". The
// nodes' labels (NetworkX), else their names (igraph), else their ids are
// the identifiers (vertex_ids.h), with "&#233;" and the XML entities
// decoded; an edge's weight is its "weight" entry, weight 1 when it has
// none. "directed 1" asks first (read_notes.h: askDirected).
#pragma once

#include <string_view>

#include "base/search_control.h"
#include "graph/read_outcome.h"

namespace velorn {

ReadOutcome readGml(std::string_view text, const ReadAnswers& answers = {}, SearchControl* control = nullptr);

}  // namespace velorn
