// A block of text pasted into the input table at a cell: each field
// checked as if typed there, mirrored, the diagonal kept empty. Rows and
// fields: text/text_fields.h; which fields are weights: graph/
// weight_field.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/search_control.h"
#include "document/cell_store.h"
#include "document/table.h"

namespace velorn {

// Rows and the widest row of a pasted text.
struct PasteBlock {
    int64_t rows = 0;
    int64_t cols = 0;
};
PasteBlock measurePaste(std::string_view text);

// Vertex count a block placed with its top-left corner at (col, row) needs.
int64_t verticesNeeded(const PasteBlock& block, int32_t col, int32_t row);

// What a paste met besides weights and plain "no edge" texts. Positions are
// (column, row) of the input table; 0 when there is none.
struct PasteOutcome {
    int64_t disagreed = 0;  // pairs given twice with different checked texts
    int32_t disagreedCol = 0, disagreedRow = 0;
    int64_t failed = 0;  // fields that are neither a weight nor no edge
    int32_t failedCol = 0, failedRow = 0;
    std::string failedText;
    int64_t decimals = 0;  // whole numbers written as decimals ("80.0"), read as such
};

// The sentences for the information box after a paste; none when the
// paste went in as typed.
std::vector<std::string> pasteNotes(const PasteOutcome& o);

// Applies each field as if typed and confirmed in its cell: the weight rule
// decides (a whole number written as a decimal, "80.0", counting as typed
// "80"), then the mirror, then the empty diagonal, row by row, left to
// right. The block must fit the table's current size. One change signal.
PasteOutcome applyPaste(Table& input, std::string_view text, int32_t col, int32_t row);

// The same paste in two steps, so the long part can run on another thread
// and be dropped: prepare() works out whole tiles of the table with the
// block in them, in a store of its own (any thread, while nothing writes
// the table; Cancelled when control asks); commit() swaps them into the
// table (the table's thread) in O(tiles), and the tiles they replaced stay
// here for the history. `text` must outlive the object.
class StagedPaste {
public:
    StagedPaste(std::string_view text, int32_t col, int32_t row);
    ~StagedPaste();
    StagedPaste(const StagedPaste&) = delete;
    StagedPaste& operator=(const StagedPaste&) = delete;

    // Rows and the widest row; prepare() measures first when not yet done.
    PasteBlock measure();
    // `input` is the table's store; only header cells (the count) may
    // change in it before the commit.
    void prepare(const CellStore& input, SearchControl* control = nullptr);
    // The block must fit the table's current size.
    PasteOutcome commit(Table& input);
    // After the commit: what the swapped tiles held before, and where.
    std::unique_ptr<CellStore> takeReplaced() { return std::move(staged_); }
    const std::vector<CellStore::TileKey>& tiles() const { return tiles_; }

private:
    std::string_view text_;
    int32_t col_, row_;
    std::vector<int32_t> widths_;
    bool measured_ = false;
    std::unique_ptr<CellStore> staged_;
    std::vector<CellStore::TileKey> tiles_;
    PasteOutcome outcome_;
};

}  // namespace velorn
