// The graph of the input table for graph tools: GraphML (NetworkX,
// igraph, yEd, Gephi) and DOT (Graphviz), each edge once with its weight,
// vertices by name where the graph has names, and the chosen path or tree
// marked on its edges: an attribute `marked` in both, and a colour in DOT.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "search/search_control.h"
#include "tables/graph_text.h"
#include "tables/vertex_names.h"

namespace velorn {

struct ExportMarks {
    enum Kind { None, Path, Tree };
    Kind kind = None;
    // Marked edges, each as (u, v) in either order.
    std::vector<std::pair<int32_t, int32_t>> edges;
};

enum class GraphFormat { GraphML, Dot };

// The edges of the input block of n vertices: in(u, v) for u < v, a weight
// where its text reads as 1 or more. Cancelled.
void writeGraph(const Table& input, int32_t n, const VertexNames& names, const ExportMarks& marks,
                GraphFormat format, TextSink& out, SearchControl* control = nullptr);

}  // namespace velorn
