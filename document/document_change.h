// What one operation on the document changed, as its subscribers hear it:
// once, when the operation ends, never per cell.
#pragma once

#include <array>
#include <cstdint>
#include <utility>

namespace velorn {

// The changes of one table within one operation.
struct TableChange {
    // The cells written, while they are few; past kListed only `manyCells`.
    static constexpr int kListed = 4;
    std::array<std::pair<int, int>, kListed> cells{};  // (col, row)
    int listed = 0;
    bool manyCells = false;
    bool count = false;  // ColCount or RowCount

    bool cellsChanged() const { return listed > 0 || manyCells; }
    bool any() const { return cellsChanged() || count; }
    // Whether (col, row) may have been written.
    bool mayHaveWritten(int col, int row) const
    {
        if (manyCells) return true;
        for (int k = 0; k < listed; ++k)
            if (cells[k] == std::pair(col, row)) return true;
        return false;
    }
    void noteCell(int col, int row)
    {
        if (manyCells || mayHaveWritten(col, row)) return;
        if (listed == kListed) manyCells = true;
        else cells[listed++] = {col, row};
    }
};

struct DocumentChange {
    TableChange input;
    TableChange result;
    bool results = false;  // where the results came from, or their staleness
    bool names = false;
    uint64_t revision = 0;  // the document's revision after the change

    bool any() const { return input.any() || result.any() || results || names; }
};

}  // namespace velorn
