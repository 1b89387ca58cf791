// The single-source search behind "Deikstra": a label-correcting scan from
// the start vertex, in passes that walk the vertices in index order and
// scan every pending one, until a pass scans none. The scan order fixes
// the predecessors: ties keep the first path found. A weight of 0 or less
// is no edge.
#pragma once

#include <cstdint>
#include <vector>

#include "base/graph_rules.h"
#include "base/search_control.h"
#include "search/relax_kernels.h"
#include "search/weight_view.h"

namespace velorn {

// Unreachable: Distance stays kUnreached (graph_rules.h) and From 0.
// Distances are 64-bit so that no weight a table can hold overflows a sum
// (at most 9999 edges of at most 2^31 - 1).
struct VertexLabel {
    int32_t From = 0;  // vertex number (1 .. n) the path arrives from; 0 for none
    int64_t Distance = kUnreached;
    uint8_t State = Unreached;
};

// Labels of vertices 1 .. n = weights.size() (index 0 unused; vertex k is
// index k - 1 of the view). A start outside 1 .. n is accepted and never
// scanned, so every vertex stays unreachable. A vertex's column is read
// when it is scanned, with its diagonal; what that read throws ends the
// search. Throws Cancelled.
std::vector<VertexLabel> scanFromStart(const WeightView& weights, int32_t start, SearchControl* control = nullptr);

}  // namespace velorn
