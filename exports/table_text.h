// The cells of the tables as text: the weights saved as a matrix or an
// edge list, and any rectangle of either table copied as tab-separated
// text.
#pragma once

#include <cstdint>
#include <string>

#include "base/search_control.h"
#include "document/table.h"
#include "graph/vertex_names.h"
#include "text/text_sink.h"

namespace velorn {

// The input block of n vertices as a comma-separated matrix: n lines of n
// fields, each the cell's text, empty for no edge and on the diagonal.
// Throws std::runtime_error, before writing anything, when a cell holds a
// text that is not a weight or the block is not symmetric, since the file
// could not be opened again.
// With names (a vertex without one keeps its number), or when the first
// row could be read as labels, a label row and column come first. `sep`:
// ',' or '\t'.
void writeWeightMatrix(const Table& input, int32_t n, TextSink& out, SearchControl* control = nullptr,
                       const VertexNames& names = {}, char sep = ',');

// The same weights as an edge list: "u,v,w", then one line per edge, u < v,
// ordered by v and then u; vertices by their names when they have them.
void writeEdgeList(const Table& input, int32_t n, TextSink& out, SearchControl* control = nullptr,
                   const VertexNames& names = {});

// Cells of columns col .. col + cols - 1 and rows row .. row + rows - 1,
// texts as stored, fields separated by `sep`, each row ended by "\n". With
// sep ',' a field holding a comma, quote or line end is quoted.
void writeCells(const Table& table, int32_t col, int32_t row, int32_t cols, int32_t rows, char sep, TextSink& out,
                SearchControl* control = nullptr);

// The clipboard text of a rectangle: writeCells with tabs.
std::string copyText(const Table& table, int32_t col, int32_t row, int32_t cols, int32_t rows,
                     SearchControl* control = nullptr);

}  // namespace velorn
