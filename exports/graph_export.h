// The graph of the input table for graph tools: GraphML (NetworkX,
// igraph, yEd, Gephi) and DOT (Graphviz), each edge once with its weight,
// vertices by name where the graph has names, and the chosen path or tree
// marked on its edges: an attribute `marked` in both, and a colour in DOT.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "base/search_control.h"
#include "document/table.h"
#include "graph/edge_marks.h"
#include "graph/vertex_names.h"
#include "text/text_sink.h"

namespace velorn {

enum class ExportFormat { GraphML, Dot };

// The edges of the input block of n vertices: in(u, v) for u < v, a weight
// where its text reads as 1 or more. Cancelled.
void writeGraph(const Table& input, int32_t n, const VertexNames& names, const EdgeMarks& marks,
                ExportFormat format, TextSink& out, SearchControl* control = nullptr);

}  // namespace velorn
