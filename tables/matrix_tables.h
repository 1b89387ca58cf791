// The two tables of the main window and the three integers its handlers
// share, with the rules that keep them consistent: header numbering,
// sizing from the vertex count and clearing. The weight rule is in
// weight_rule.h, the random fill in random_fill.h.
//
// Conventions: a cell is (column, row); row 0 and column 0 are headers;
// vertex k owns column k and row k. In the input table an empty cell means
// "no edge"; what else a cell may hold is weight_rule.h's to say.
#pragma once

#include <cstdint>
#include <string_view>

#include "search/graph_rules.h"
#include "tables/table.h"
#include "tables/vertex_names.h"

namespace velorn {

// One byte; values other than these two name no table.
enum TableKind : uint8_t { InputTable = 1, ResultTable = 2 };

struct MatrixTables {
    Table StringGrid1{6, 6};  // input: edge weights
    Table StringGrid2{6, 6};  // result of the last search
    int32_t SelectedCol = 1;  // cell selected last in either table
    int32_t SelectedRow = 1;  // ... its row is the single-source start
    int32_t NumberedUpTo = 1; // lowest header index not written since the last resize
    VertexNames names;         // from the file or paste the weights came from; numbered when empty
};

// Writes FormatInt(k) into the four header cells of k for k from
// NumberedUpTo to StringGrid1's ColCount - 1, then NumberedUpTo := ColCount
// (which lowers it after a shrink, so a regrowth renumbers).
void NumberHeaders(MatrixTables& t);

// Empties data cells (1..M, 1..M) of the named table, M from StringGrid1.
void ClearTable(MatrixTables& t, TableKind kind);

// State at window creation: unit state reset, headers numbered.
void startUp(MatrixTables& t);

// Reaction to a new count text: ignored unless it converts to 2 .. 9999;
// otherwise both tables get that count + 1 columns and rows (input first,
// columns before rows) and the headers are renumbered.
void applyVertexCount(MatrixTables& t, std::string_view countText);

// The cell selected last in either table.
void selectCell(MatrixTables& t, int32_t col, int32_t row);

}  // namespace velorn
