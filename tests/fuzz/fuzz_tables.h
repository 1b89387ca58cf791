// Tables kept from input to input. A fresh pair of tables maps and
// clears a directory of tiles and faults in memory of its own, which costs
// more than most inputs do; these are emptied where the last input could
// have written instead, and set back to the start-up state.
#pragma once

#include <algorithm>

#include "document/matrix_tables.h"
#include "document/table.h"

namespace velorn::fuzz {

// Tables number k (0 .. 3), emptied in columns and rows 0 .. span - 1,
// without names and history, at the start-up state.
inline MatrixTables& reusedTables(int k, int span)
{
    static MatrixTables tables[4];
    MatrixTables& t = tables[k];
    for (Table* table : {&t.StringGrid1, &t.StringGrid2}) Table::Bulk(*table).cells().clearRect(0, 0, span, span);
    t.setNames({});
    t.history().clear();
    startUp(t);
    return t;
}

}  // namespace velorn::fuzz
