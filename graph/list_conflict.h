// The message for a pair that a list-like format gives two weights, in
// both directions or twice.
#pragma once

#include <string>

#include "graph/graph.h"
#include "graph/vertex_names.h"

namespace velorn {

inline std::string conflictMessage(const PairConflict& c, const VertexNames& names = {})
{
    return "gives the edge between " + names.label(c.a) + " and " + names.label(c.b) + " two weights, " +
           std::to_string(c.first) + " and " + std::to_string(c.second) +
           " (in its two directions, or twice); an edge has one weight, so correct one of them";
}

}  // namespace velorn
