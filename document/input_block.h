// The input block of n vertices as a whole: filled from a graph, asked
// whether it holds anything, and fingerprinted so a later look can tell
// whether it changed.
#pragma once

#include <cstdint>

#include "document/table.h"
#include "graph/graph.h"

namespace velorn {

// Writes the graph into the input table's block (1 .. g.n, 1 .. g.n) as
// plain decimals, diagonal empty; the table must already have g.n + 1
// columns and rows. Cells outside the block keep their text. One signal.
void loadGraph(Table& input, const Graph& g);

// True when the input block of n vertices holds at least one non-empty cell.
bool holdsWeights(const Table& input, int32_t n);

// Changes when any cell text of the input block of n vertices, or n, does.
uint64_t weightsFingerprint(const Table& input, int32_t n);

}  // namespace velorn
