#include "search/single_source.h"

#include <cassert>
#include <cstring>
#include <stdexcept>

#include "tables/int_text.h"

namespace velorn {

namespace {

// Column i of the input's 1..n block. A plain column (empty or canonical
// integers only) is read as codes, which are weight + 1 with empty as 0,
// i.e. no edge; other cells go through ParseInt, empty as the placeholder 0.
int32_t readWeights(const CellStore& cells, int32_t i, int32_t n, int32_t* w)
{
    cells.readColumn(i, 1, n, w + 1);
    if (cells.columnIsPlain(i, 1, n)) return -1;
    for (int32_t j = 1; j <= n; ++j) {
        const CellCode c = w[j];
        w[j] = c >= 0 ? c - 1 : ParseInt(cells.textOfCode(c));
    }
    return 0;
}

// Empties every "0" of the n x n block: the placeholders of the scan are
// never written, but a "0" that was there before goes as well.
void removeZeros(Table& input, int32_t n)
{
    CellStore& cells = input.cells();
    if (!cells.rangeMayHoldZero(1, 1, n, n)) return;
    const CellCode zero = CellStore::codeOfInt(0);
    for (int32_t i = 1; i <= n; ++i) {
        if (!cells.rangeMayHoldZero(i, 1, 1, n)) continue;
        for (int32_t j = 1; j <= n; ++j)
            if (cells.code(i, j) == zero) cells.setText(i, j, {});
    }
    input.cellsChanged();
}

}  // namespace

std::vector<VertexLabel> scanFromStart(int32_t n, int32_t start, const ColumnWeights& weights,
                                       SearchControl* control)
{
    assert(n >= 0);
    const size_t size = static_cast<size_t>(n) + 1;
    std::vector<int64_t> dist(size, kUnreached);
    std::vector<int32_t> from(size, 0);
    // One spare byte past n so the pending search stops on a sentinel.
    std::vector<uint8_t> state(size + 1, Unreached);
    state[size] = Pending;
    std::vector<int32_t> w(size, 0);
    if (control) control->total = n;

    if (start >= 1 && start <= n) {
        dist[static_cast<size_t>(start)] = 0;
        state[static_cast<size_t>(start)] = Pending;
    }
    int64_t scans = 0;
    for (;;) {
        bool scanned = false;
        for (size_t i = 0;;) {
            i = static_cast<size_t>(static_cast<const uint8_t*>(std::memchr(&state[i + 1], Pending, size - i)) -
                                    state.data());
            if (i > static_cast<size_t>(n)) break;
            const int32_t vertex = static_cast<int32_t>(i);
            const int32_t bias = weights(vertex, w.data());
            relaxFromVertex(w.data() + 1, bias, n, dist[i], vertex, dist.data() + 1, from.data() + 1,
                            state.data() + 1);
            state[i] = Scanned;
            scanned = true;
            // Scans number about n on dense graphs, up to n^2 on a chain
            // read backwards; report and look for a cancel every 256.
            if ((++scans & 255) == 0 && control) {
                checkCancel(control);
                control->done = std::min<int64_t>(scans, n);
            }
        }
        if (!scanned) break;
    }

    std::vector<VertexLabel> labels(size);
    for (size_t k = 1; k < size; ++k) labels[k] = {from[k], dist[k], state[k]};
    return labels;
}

SingleSourceOutcome computeSingleSource(const MatrixTables& t, std::string_view countText, SearchControl* control)
{
    SingleSourceOutcome outcome;
    try {
        outcome.n = ParseInt(countText);
    } catch (const ConversionError&) {
        outcome.countFailure = std::current_exception();
        return outcome;
    }
    const int32_t n = outcome.n;
    if (n <= 0) return outcome;
    if (n > MaxVertices) throw std::length_error("more vertices than the tables can hold");
    try {
        const CellStore& cells = t.StringGrid1.cells();
        outcome.labels =
            scanFromStart(n, t.SelectedRow, [&](int32_t i, int32_t* w) { return readWeights(cells, i, n, w); },
                          control);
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
        codes[static_cast<size_t>(k - 1)] =
            l.Distance <= 99999 ? CellStore::codeOfInt(static_cast<int32_t>(l.Distance)) : CellStore::kTilde;
        codes[static_cast<size_t>(n + k - 1)] = CellStore::codeOfInt(l.From);
    }
    t.StringGrid2.cells().writeBlock(1, 1, 2, n, codes.data(), static_cast<size_t>(n));
    t.StringGrid2.cellsChanged();
    removeZeros(t.StringGrid1, n);
}

void runSingleSource(MatrixTables& t, std::string_view countText)
{
    commitSingleSource(t, computeSingleSource(t, countText));
}

}  // namespace velorn
