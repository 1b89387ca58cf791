// Reads the path behind a result cell straight from the two tables: the
// weights from the input table, the distances (and predecessors) from the
// result table, as the search that wrote it left them. Nothing is copied:
// a path costs what its steps read.
#pragma once

#include <cstdint>
#include <string>

#include "document/result_origin.h"
#include "document/table.h"
#include "search/paths.h"

namespace velorn {

class ExactRoutes;

// Path of result cell (col, row): after the all-pairs search from row to
// col; after the single-source search, in column 1 or 2 of row r, from the
// start to r. A header cell, an empty cell, a cell the search did not
// write or one the tables cannot explain gives a Broken path. A cell shown
// as "~" is worked out exactly in `exact` (from the row's vertex after
// the all-pairs search): its path, or Unreachable; Broken without `exact`.
GraphPath resultPath(const Table& input, const Table& result, const ResultOrigin& origin, int32_t col, int32_t row,
                     ExactRoutes* exact = nullptr);

// pathText of resultPath: empty when the cell has no path.
std::string resultPathText(const Table& input, const Table& result, const ResultOrigin& origin, int32_t col,
                           int32_t row, ExactRoutes* exact = nullptr, const VertexLabelOf& label = {});

class MatrixTables;

// What a result cell says of its path, as the document stands: nothing for
// a header, an empty cell or no results; the notice below once the weights
// or the count changed after the search; else its path text, exact past
// the "~" threshold and with the vertices' names.
// What texts call vertex v: its name where the graph has names (empty
// when it has none, so texts keep plain numbers).
VertexLabelOf vertexLabels(const MatrixTables& tables);

inline constexpr const char* kStaleResultText = "The weights changed after this result; run the search again.";
// `exact`: the routes kept for the document, or null to leave "~" cells
// Broken.
GraphPath cellPath(const MatrixTables& tables, ExactRoutes* exact, int32_t col, int32_t row);  // Broken when stale
std::string cellPathText(const MatrixTables& tables, ExactRoutes* exact, int32_t col, int32_t row);

}  // namespace velorn
