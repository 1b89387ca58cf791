/*
 * Turns cell codes into integers and edge weights, parsing text only for pooled codes.
 */
#include "document/cell_value.h"

#include "text/int_text.h"

namespace velorn {

std::optional<int32_t> cellValue(const CellStore& cells, int32_t col, int32_t row)
{
    const CellCode code = cells.code(col, row);
    if (CellStore::isIntCode(code)) return CellStore::intOfCode(code);
    // Empty (0) and "~" (-1) fall through to nullopt; only codes from -2 down have pool text.
    if (code < CellStore::kTilde) return tryParseInt(cells.poolText(code));
    return std::nullopt;
}

Weight inputWeight(const Table& input, int32_t u, int32_t v)
{
    const std::optional<int32_t> w = cellValue(input.cells(), u, v);
    return w && *w >= 1 ? *w : kNoEdge;
}

}  // namespace velorn
