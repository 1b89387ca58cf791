// Graphs as text: the block a user pastes, the weight files a user opens
// and saves, and the cell texts that leave the window (copy, saved
// results). No Qt here: the window hands over bytes and gets back a table
// change, an outcome to show, or an error message to show.
//
// Rows and fields: tables/text_fields.h. A field reads as "no edge" when
// it is empty, "0", "~", "-", "inf" or "∞" (blanks around it ignored); as
// a weight when the weight rule of checkWeight accepts it (an integer text
// of 1 .. 9999) or the number rule (tables/number_text.h) reads a whole
// 1 .. 9999 in it ("80.0", "8.0e+01").
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "search/search_control.h"
#include "tables/byte_source.h"
#include "tables/graph.h"
#include "tables/graph_file_error.h"
#include "tables/number_text.h"
#include "tables/table.h"
#include "tables/text_fields.h"
#include "tables/vertex_names.h"
#include "tables/weight_rule.h"

namespace velorn {

// ---------------------------------------------------------------- paste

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

// ---------------------------------------------------------------- files

// Reading weight files: tables/graph_reader.h.

// Writes the graph into the input table's block (1 .. g.n, 1 .. g.n) as
// plain decimals, diagonal empty; the table must already have g.n + 1
// columns and rows. Cells outside the block keep their text. One signal.
void loadGraph(Table& input, const Graph& g);

// ---------------------------------------------------------------- writing

class TextSink {
public:
    virtual ~TextSink() = default;
    virtual void write(std::string_view text) = 0;
};

class StringSink : public TextSink {
public:
    void write(std::string_view text) override { text_.append(text); }
    std::string& text() { return text_; }

private:
    std::string text_;
};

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

// True when the input block of n vertices holds at least one non-empty cell.
bool holdsWeights(const Table& input, int32_t n);

// Changes when any cell text of the input block of n vertices, or n, does.
uint64_t weightsFingerprint(const Table& input, int32_t n);

}  // namespace velorn
