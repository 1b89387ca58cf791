// Cells read in strips for writers that go row by row over a store whose
// fast direction is down a column.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "document/cell_store.h"

namespace velorn {

// A 64-row strip of a rectangle's columns, read column by column (the
// store's fast direction) and handed out row by row.
class Strip {
public:
    Strip(const CellStore& cells, int32_t col, int32_t cols) : cells_(cells), col_(col), cols_(cols) {}
    void load(int32_t row, int32_t rows)
    {
        rows_ = rows;
        codes_.resize(static_cast<size_t>(cols_) * static_cast<size_t>(rows));
        for (int32_t c = 0; c < cols_; ++c)
            cells_.readColumn(col_ + c, row, rows, &codes_[static_cast<size_t>(c) * static_cast<size_t>(rows)]);
    }
    CellCode at(int32_t c, int32_t r) const { return codes_[static_cast<size_t>(c) * static_cast<size_t>(rows_) + static_cast<size_t>(r)]; }

private:
    const CellStore& cells_;
    int32_t col_, cols_, rows_ = 0;
    std::vector<CellCode> codes_;
};

}  // namespace velorn
