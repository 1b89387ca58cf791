// What "Deikstra" and "Floid" do around their searches: read the count
// text, hand the input block to the search as weights, and write the
// result texts. Each is split so that a worker thread can compute while
// the tables' owner keeps them: compute* only reads the tables, commit*,
// on the owner's thread, writes them.
#pragma once

#include <cstdint>
#include <exception>
#include <string_view>
#include <vector>

#include "base/search_control.h"
#include "document/cell_store.h"
#include "document/matrix_tables.h"
#include "search/all_pairs.h"
#include "search/single_source.h"
#include "search/weight_view.h"

namespace velorn {

// The input table's block 1 .. n as weights: vertex k is column k. Empty
// is no edge; any other text is the integer it converts to, and a text
// that does not convert throws its ConversionError when its column is read.
class TableWeights final : public WeightView {
public:
    TableWeights(const CellStore& cells, int32_t n);
    int32_t size() const override { return n_; }
    void column(int32_t i, Weight* w, Diagonal diagonal) const override;
    void column32(int32_t i, int32_t* w, int32_t none, Diagonal diagonal) const override;

private:
    const CellStore& cells_;
    int32_t n_;
    mutable std::vector<CellCode> codes_;  // one column's codes
};

// Reads the count text: throws its ConversionError; a count above
// MaxVertices (which the count control cannot hold) throws length_error.
int32_t searchSize(std::string_view countText);

struct SingleSourceOutcome {
    int32_t n = 0;
    std::exception_ptr countFailure;  // the count text did not convert
    std::exception_ptr cellFailure;   // a scanned column held a bad text
    std::vector<VertexLabel> labels;
};

// Reads the count text, SelectedRow and the input block and runs the
// scan; writes nothing. Throws Cancelled.
SingleSourceOutcome computeSingleSource(const MatrixTables& t, std::string_view countText,
                                        SearchControl* control = nullptr);

// Empties the result table, then throws a count failure, or writes the
// distance ("~" beyond kLastShownDistance) to column 1 and the predecessor
// to column 2. Texts "0" in the input's n x n block are emptied afterwards
// (the search reads a weight of 0 as no edge), also when a cell failed to
// convert; that failure is thrown last.
void commitSingleSource(MatrixTables& t, SingleSourceOutcome&& outcome);

void runSingleSource(MatrixTables& t, std::string_view countText);

struct AllPairsOutcome {
    enum Kind { Nothing, Done, Failing };
    Kind kind = Nothing;
    int32_t n = 0;
    AllPairsResult result;  // Done
};

// Reads the count text (throws ConversionError) and the input block and
// computes the distances; writes nothing. Throws Cancelled.
AllPairsOutcome computeAllPairs(const MatrixTables& t, std::string_view countText, SearchControl* control = nullptr,
                                const AllPairsOptions& options = {});

// Fills the result table's n x n block: "0" on the diagonal, the distance
// up to kLastShownDistance, "~" beyond; cells outside the block keep their
// text. When a cell text does not convert, makes the same partial writes
// as the cell-by-cell algorithm before it meets that text, then throws its
// ConversionError.
void commitAllPairs(MatrixTables& t, AllPairsOutcome&& outcome);

void runAllPairs(MatrixTables& t, std::string_view countText);

}  // namespace velorn
