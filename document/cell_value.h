// A cell's value as the searches read it, for whatever reads the tables
// after them: paths, exact routes, the graph scene, exports.
#pragma once

#include <cstdint>
#include <optional>

#include "base/graph_rules.h"
#include "document/cell_store.h"
#include "document/table.h"

namespace velorn {

// The value a search reads from a cell, or nullopt for "~", the empty text
// and text that is no integer.
std::optional<int32_t> cellValue(const CellStore& cells, int32_t col, int32_t row);

// Weight of the edge between u and v as the searches read it (in(u, v)):
// the value of its text when that is 1 or more, else kNoEdge.
Weight inputWeight(const Table& input, int32_t u, int32_t v);

}  // namespace velorn
