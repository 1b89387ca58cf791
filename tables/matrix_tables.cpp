/*
 * Sizes and numbers two tables together, with NumberedUpTo marking how far the header numbers have
 * been written. startUp sets that mark before its first NumberHeaders call; applyVertexCount
 * resizes both tables and then numbers what the growth exposed. Clearing stays inside the headers
 * and leaves sizes and mark alone.
 */
#include "tables/matrix_tables.h"

#include <optional>

#include "tables/int_text.h"

namespace velorn {

void NumberHeaders(MatrixTables& t)
{
    const int32_t end = t.StringGrid1.colCount();
    // With the mark at 6, growing to 9 columns writes 6, 7 and 8; after a shrink the loop writes
    // nothing.
    for (int32_t k = t.NumberedUpTo; k < end; ++k) {
        const std::string number = FormatInt(k);
        t.StringGrid1.setText(k, 0, number);
        t.StringGrid1.setText(0, k, number);
        t.StringGrid2.setText(k, 0, number);
        t.StringGrid2.setText(0, k, number);
    }
    t.NumberedUpTo = end;
}

void ClearTable(MatrixTables& t, TableKind kind)
{
    Table* table = kind == InputTable ? &t.StringGrid1 : kind == ResultTable ? &t.StringGrid2 : nullptr;
    if (!table) return;
    const int m = t.StringGrid1.colCount() - 1;
    table->cells().clearRect(1, 1, m, m);
    table->cellsChanged();
}

void startUp(MatrixTables& t)
{
    t.NumberedUpTo = 1;
    t.SelectedCol = 1;
    t.SelectedRow = 1;
    NumberHeaders(t);
}

void applyVertexCount(MatrixTables& t, std::string_view countText)
{
    const std::optional<int32_t> n = tryParseInt(countText);
    // Above MaxVertices only a caller other than the count control can ask;
    // ignoring it keeps count + 1 from overflowing.
    if (!n || *n < 2 || *n > MaxVertices) return;
    // Listeners run inside each setter, so they can see new columns with old rows.
    t.StringGrid1.setColCount(*n + 1);
    t.StringGrid1.setRowCount(*n + 1);
    t.StringGrid2.setColCount(*n + 1);
    t.StringGrid2.setRowCount(*n + 1);
    NumberHeaders(t);
}

void selectCell(MatrixTables& t, int32_t col, int32_t row)
{
    t.SelectedCol = col;
    t.SelectedRow = row;
}

}  // namespace velorn
