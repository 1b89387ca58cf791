// A graph as GraphML, with vertex names as node ids (numbers otherwise),
// each edge's weight as the attribute "weight", and any further per-edge
// attributes a caller adds (such as the edges of a chosen path).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "graph/graph.h"
#include "graph/vertex_names.h"

namespace velorn {

class TextSink;

struct GraphmlEdgeAttribute {
    std::string name;
    std::string type;  // GraphML attr.type: "boolean", "int", "string", ...
    // The value for the edge (a, b), a < b; "" leaves it out.
    std::function<std::string(int32_t a, int32_t b)> value;
};

void writeGraphml(const Graph& g, const VertexNames& names, TextSink& out,
                  const std::vector<GraphmlEdgeAttribute>& extra = {});

}  // namespace velorn
