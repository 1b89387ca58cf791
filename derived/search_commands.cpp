#include "derived/search_commands.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>
#include <mutex>
#include <utility>

#include "base/graph_rules.h"
#include "base/isa_dispatch.h"
#include "base/parallel_for.h"
#include "text/int_text.h"

namespace velorn {

namespace {

// Codes of empty or canonical integer cells to weights: code - 1, empty
// as kNoEdge. Branch-free, once per vector path: a column of a random
// graph is a third empty cells, and the searches read every column.
inline __attribute__((always_inline)) void widenBody(const CellCode* __restrict codes, int32_t n,
                                                     Weight* __restrict w)
{
    for (int32_t j = 0; j < n; ++j) {
        const int64_t c = codes[j];
        const int64_t empty = -static_cast<int64_t>(c == CellStore::kEmpty);  // all ones when empty
        w[j] = ((c - 1) & ~empty) | (kNoEdge & empty);
    }
}

VELORN_ISA_KERNEL(widenPlainCodes, widenBody)

}  // namespace

TableWeights::TableWeights(const CellStore& cells, int32_t n)
    : cells_(cells), n_(n), codes_(static_cast<size_t>(n))
{
}

void TableWeights::column(int32_t i, Weight* w, Diagonal diagonal) const
{
    assert(i >= 0 && i < n_);
    cells_.readColumn(i + 1, 1, n_, codes_.data());
    const CellCode* codes = codes_.data();
    if (cells_.columnIsPlain(i + 1, 1, n_)) {
        widenPlainCodes(bestIsa(), codes, n_, w);
    } else {
        for (int32_t j = 0; j < n_; ++j) {
            const CellCode c = codes[j];
            if (j == i && diagonal == Diagonal::Skip) continue;
            w[j] = c > 0 ? CellStore::intOfCode(c) : c == CellStore::kEmpty ? kNoEdge : ParseInt(cells_.textOfCode(c));
        }
    }
    if (diagonal == Diagonal::Skip) w[i] = kNoEdge;
}

void TableWeights::column32(int32_t i, int32_t* w, int32_t none, Diagonal diagonal) const
{
    assert(i >= 0 && i < n_);
    if (!cells_.readPlainColumn(i + 1, 1, n_, none, w)) {
        cells_.readColumn(i + 1, 1, n_, codes_.data());
        for (int32_t j = 0; j < n_; ++j) {
            const CellCode c = codes_[static_cast<size_t>(j)];
            if (j == i && diagonal == Diagonal::Skip) continue;
            w[j] = c > 0 ? CellStore::intOfCode(c) : c == CellStore::kEmpty ? none : ParseInt(cells_.textOfCode(c));
        }
    }
    if (diagonal == Diagonal::Skip) w[i] = none;
}

int32_t searchSize(std::string_view countText)
{
    const int32_t n = ParseInt(countText);
    if (n > MaxVertices) throw std::length_error("more vertices than the tables can hold");
    return n;
}

namespace {

CellCode codeOfDistance(int64_t v)
{
    return shownAsNoPath(v) ? CellStore::kTilde : CellStore::codeOfInt(static_cast<int32_t>(v));
}

// Distances to result codes in place (codeOfDistance; a negative one,
// which only a negative weight gives, to empty: it is written as text
// afterwards), returning the least distance. Branch-free, once per vector
// path: it runs over every result cell.
inline __attribute__((always_inline)) int32_t codesBody(int32_t* __restrict v, int32_t n)
{
    int32_t least = 0;
    for (int32_t j = 0; j < n; ++j) {
        const int32_t x = v[j];
        least = std::min(least, x);
        v[j] = x < 0 ? CellStore::kEmpty : shownAsNoPath(x) ? CellStore::kTilde : CellStore::codeOfInt(x);
    }
    return least;
}

VELORN_ISA_KERNEL(codesOfDistances, codesBody)

// Empties every "0" of the n x n block: the single-source search reads it
// as no edge.
void removeZeros(Table& input, int32_t n)
{
    if (!input.cells().rangeMayHoldZero(1, 1, n, n)) return;
    Table::Bulk bulk(input);
    CellStore& cells = bulk.cells();
    const CellCode zero = CellStore::codeOfInt(0);
    for (int32_t i = 1; i <= n; ++i) {
        if (!cells.rangeMayHoldZero(i, 1, 1, n)) continue;
        for (int32_t j = 1; j <= n; ++j)
            if (cells.code(i, j) == zero) cells.setText(i, j, {});
    }
}

void writeAllPairs(Table& out, const AllPairsResult& result)
{
    const int32_t n = result.size();
    Table::Bulk bulk(out);
    CellStore& cells = bulk.cells();
    std::mutex found;
    std::vector<std::pair<int32_t, int32_t>> negatives;
    const Isa isa = bestIsa();
    // On every core: at 9999 vertices the table takes up to 400 MB of
    // fresh memory, whose first touch costs more than the codes.
    cells.writeColumns(1, 1, n, n, [&](int col, CellCode* codes) {
        const int32_t i = col - 1;
        result.row(i, codes);  // distances first, turned into codes in place
        if (codesOfDistances(isa, codes, n) >= 0) return;
        std::vector<int32_t> row(static_cast<size_t>(n));
        result.row(i, row.data());
        std::lock_guard lock(found);
        for (int32_t j = 0; j < n; ++j)
            if (row[static_cast<size_t>(j)] < 0) negatives.emplace_back(i, j);
    }, hardwareThreads());
    // Only reachable with negative weights, which only a program can put
    // into the table.
    std::vector<int32_t> row(static_cast<size_t>(n));
    for (const auto& [i, j] : negatives) {
        result.row(i, row.data());
        cells.setText(i + 1, j + 1, FormatInt(row[static_cast<size_t>(j)]));
    }
}

// A text in the block does not convert: replay the cell-by-cell algorithm
// on the texts until it meets it, so the result table holds exactly what
// that algorithm leaves (copied texts, prepared ones, the first column
// pass partly relaxed), then throw.
[[noreturn]] void failLikeCellByCell(MatrixTables& t, int32_t n)
{
    Table& out = t.StringGrid2;
    const Table& in = t.StringGrid1;
    Table::Bulk bulk(out);
    CellStore& cells = bulk.cells();
    for (int32_t i = 1; i <= n; ++i)
        for (int32_t j = 1; j <= n; ++j) cells.setText(i, j, in.cells().text(i, j));
    for (int32_t i = 1; i <= n; ++i)
        for (int32_t j = 1; j <= n; ++j) {
            if (i == j)
                cells.setText(i, i, "0");
            else if (cells.isEmpty(i, j))
                cells.setText(i, j, FormatInt(kNoPath));
        }
    const int32_t k = 1;
    for (int32_t i = 1; i <= n; ++i)
        for (int32_t j = 1; j <= n; ++j) {
            const int64_t a = ParseInt(cells.text(i, k));
            const int64_t b = ParseInt(cells.text(k, j));
            const int64_t c = ParseInt(cells.text(i, j));
            const int64_t v = std::clamp<int64_t>(std::min(c, a + b), INT32_MIN, INT32_MAX);
            cells.setText(i, j, FormatInt(static_cast<int32_t>(v)));
        }
    assert(false && "a failing text must stop the first pass");
    throw ConversionError("");
}

}  // namespace

SingleSourceOutcome computeSingleSource(const MatrixTables& t, std::string_view countText, SearchControl* control)
{
    SingleSourceOutcome outcome;
    try {
        outcome.n = searchSize(countText);
    } catch (const ConversionError&) {
        outcome.countFailure = std::current_exception();
        return outcome;
    }
    if (outcome.n <= 0) return outcome;
    try {
        outcome.labels = scanFromStart(TableWeights(t.StringGrid1.cells(), outcome.n), t.SelectedRow, control);
    } catch (const ConversionError&) {
        outcome.cellFailure = std::current_exception();
    }
    return outcome;
}

void commitSingleSource(MatrixTables& t, SingleSourceOutcome&& outcome)
{
    ClearTable(t, ResultTable);
    if (outcome.countFailure) std::rethrow_exception(outcome.countFailure);
    const int32_t n = outcome.n;
    if (n <= 0) return;
    if (outcome.cellFailure) {
        removeZeros(t.StringGrid1, n);
        std::rethrow_exception(outcome.cellFailure);
    }
    std::vector<CellCode> codes(2 * static_cast<size_t>(n));
    for (int32_t k = 1; k <= n; ++k) {
        const VertexLabel& l = outcome.labels[static_cast<size_t>(k)];
        codes[static_cast<size_t>(k - 1)] = codeOfDistance(l.Distance);
        codes[static_cast<size_t>(n + k - 1)] = CellStore::codeOfInt(l.From);
    }
    {
        Table::Bulk bulk(t.StringGrid2);
        bulk.cells().writeBlock(1, 1, 2, n, codes.data(), static_cast<size_t>(n));
    }
    removeZeros(t.StringGrid1, n);
}

void runSingleSource(MatrixTables& t, std::string_view countText)
{
    commitSingleSource(t, computeSingleSource(t, countText));
}

AllPairsOutcome computeAllPairs(const MatrixTables& t, std::string_view countText, SearchControl* control,
                                const AllPairsOptions& options)
{
    AllPairsOutcome outcome;
    const int32_t n = searchSize(countText);
    if (n <= 0) return outcome;
    outcome.n = n;
    try {
        outcome.result = allPairs(TableWeights(t.StringGrid1.cells(), n), control, options);
        outcome.kind = AllPairsOutcome::Done;
    } catch (const ConversionError&) {
        outcome.kind = AllPairsOutcome::Failing;
    }
    return outcome;
}

void commitAllPairs(MatrixTables& t, AllPairsOutcome&& outcome)
{
    switch (outcome.kind) {
    case AllPairsOutcome::Nothing: return;
    case AllPairsOutcome::Failing: failLikeCellByCell(t, outcome.n);
    case AllPairsOutcome::Done: writeAllPairs(t.StringGrid2, outcome.result); break;
    }
}

void runAllPairs(MatrixTables& t, std::string_view countText)
{
    commitAllPairs(t, computeAllPairs(t, countText));
}

}  // namespace velorn
