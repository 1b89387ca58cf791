// What the steps window's shown step marks on the graph window's picture:
// the vertex it works on, the pairs it lowered, and for "Deikstra" the tree
// of the labels as they stand at that step. Empty marks nothing.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace velorn {

struct StepMarks {
    // The pivot, or the scanned or settled vertex; 0 for none.
    int32_t vertex = 0;
    // The pairs whose distance the step lowered (for "Deikstra", the edges
    // from its vertex), drawn dashed.
    std::vector<std::pair<int32_t, int32_t>> pairs;
    // "Deikstra" only (else empty): by vertex (index 0 unused), the vertex
    // its label arrives from at the step, 0 for the start, kNotReached for
    // a vertex no label reaches yet.
    std::vector<int32_t> tree;
    static constexpr int32_t kNotReached = -1;

    bool empty() const { return vertex == 0 && pairs.empty() && tree.empty(); }
};

}  // namespace velorn
