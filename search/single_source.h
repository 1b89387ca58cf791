// The single-source search behind "Deikstra": a label-correcting scan over
// the input table from the start vertex, in passes that walk the vertices
// in index order and scan every pending one, until a pass scans none.
// The scan order fixes the predecessors: ties keep the first path found.
//
// Split like the all-pairs search: computeSingleSource only reads the
// input table (a worker thread may run it); commitSingleSource writes.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string_view>
#include <vector>

#include "search/relax_kernels.h"
#include "search/search_control.h"
#include "tables/matrix_tables.h"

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

// Writes the weights of the edges from vertex i to vertices 1 .. n to
// w[1 .. n] and returns the bias to add to each (see relaxFromVertex).
// May throw ConversionError; called for a vertex only when it is scanned.
using ColumnWeights = std::function<int32_t(int32_t i, int32_t* w)>;

// Labels of vertices 1 .. n (index 0 unused). A start outside 1 .. n is
// accepted and never scanned, so every vertex stays unreachable.
std::vector<VertexLabel> scanFromStart(int32_t n, int32_t start, const ColumnWeights& weights,
                                       SearchControl* control = nullptr);

struct SingleSourceOutcome {
    int32_t n = 0;
    std::exception_ptr countFailure;  // the count text did not convert
    std::exception_ptr cellFailure;   // a scanned column held a bad text
    std::vector<VertexLabel> labels;
};

// Reads the count text, SelectedRow and the input block and runs the
// scan; writes nothing. Throws Cancelled.
SingleSourceOutcome computeSingleSource(const MatrixTables& t, std::string_view countText,
                                        SearchControl* control = nullptr);

// Empties the result table, then throws a count failure, or writes the
// distance ("~" from 100000 on) to column 1 and the predecessor to column
// 2. Texts "0" in the input's n x n block are emptied afterwards, also
// when a cell failed to convert; that failure is thrown last.
void commitSingleSource(MatrixTables& t, SingleSourceOutcome&& outcome);

// Both, on the calling thread.
void runSingleSource(MatrixTables& t, std::string_view countText);

}  // namespace velorn
