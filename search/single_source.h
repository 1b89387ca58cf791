// The single-source search behind "Deikstra": a label-correcting scan over
// the input table from the start vertex, in passes that walk the vertices
// in index order and scan every pending one, until a pass scans none.
// The scan order fixes the predecessors: ties keep the first path found.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "tables/matrix_tables.h"
#include "search/relax_kernels.h"

namespace velorn {

// Unreachable: Distance stays kUnreached and From 0. Distances are 64-bit
// so that no weight a table can hold overflows a sum (at most 9999 edges
// of at most 2^31 - 1).
inline constexpr int64_t kUnreached = 2147483647;

struct VertexLabel {
    int32_t From = 0;
    int64_t Distance = kUnreached;
    uint8_t State = Unreached;
};

// Weights of the edges from vertex i to vertices 1 .. n, written to
// w[1 .. n]; a value <= 0 is no edge. May throw ConversionError, and is
// called for a vertex only when that vertex is scanned.
using ColumnWeights = std::function<void(int32_t i, int32_t* w)>;

// Labels of vertices 1 .. n (index 0 unused). A start outside 1 .. n is
// accepted and never scanned, so every vertex stays unreachable.
std::vector<VertexLabel> scanFromStart(int32_t n, int32_t start, const ColumnWeights& weights);

// The whole click: empties the result table, reads the count text (throws
// ConversionError), searches from SelectedRow and writes distance ("~" from
// 100000 on) to column 1 and predecessor to column 2. Texts "0" in the
// input's n x n block are emptied afterwards, also when a cell's text
// fails to convert; that failure then reaches the caller.
void runSingleSource(MatrixTables& t, std::string_view countText);

}  // namespace velorn
