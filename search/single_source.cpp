#include "search/single_source.h"

#include <cassert>
#include <cstring>

#include "tables/int_text.h"

namespace velorn {

namespace {

// Converts column i of the input's 1..n block: codes of plain tiles are
// integers already (empty -> -1, i.e. no edge); other cells go through
// ParseInt, empty ones as the placeholder 0.
void readWeights(const CellStore& cells, int32_t i, int32_t n, int32_t* w, std::vector<CellCode>& codes)
{
    codes.resize(static_cast<size_t>(n));
    cells.readColumn(i, 1, n, codes.data());
    if (cells.columnIsPlain(i, 1, n)) {
        for (int32_t j = 0; j < n; ++j) w[j + 1] = codes[static_cast<size_t>(j)] - 1;
        return;
    }
    for (int32_t j = 0; j < n; ++j) {
        const CellCode c = codes[static_cast<size_t>(j)];
        if (c >= 0)
            w[j + 1] = c - 1;
        else
            w[j + 1] = ParseInt(cells.textOfCode(c));
    }
}

// Empties every "0" of the n x n block: the placeholders of the scan are
// never written, but a "0" that was there before goes as well.
void removeZeros(Table& input, int32_t n)
{
    CellStore& cells = input.cells();
    if (!cells.rangeMayHoldZero(1, 1, n, n)) return;
    std::vector<CellCode> codes(static_cast<size_t>(n));
    const CellCode zero = CellStore::codeOfInt(0);
    for (int32_t i = 1; i <= n; ++i) {
        if (!cells.rangeMayHoldZero(i, 1, 1, n)) continue;
        for (int32_t j = 1; j <= n; ++j)
            if (cells.code(i, j) == zero) cells.setText(i, j, {});
    }
    input.cellsChanged();
}

}  // namespace

std::vector<VertexLabel> scanFromStart(int32_t n, int32_t start, const ColumnWeights& weights)
{
    assert(n >= 0);
    const size_t size = static_cast<size_t>(n) + 1;
    std::vector<int64_t> dist(size, kUnreached);
    std::vector<int32_t> from(size, 0);
    // One spare byte past n so the pending search can stop on a sentinel.
    std::vector<uint8_t> state(size + 1, Unreached);
    state[size] = Pending;
    std::vector<int32_t> w(size, 0);

    if (start >= 1 && start <= n) {
        dist[static_cast<size_t>(start)] = 0;
        state[static_cast<size_t>(start)] = Pending;
    }
    for (;;) {
        bool scanned = false;
        int32_t i = 0;
        for (;;) {
            const void* hit = std::memchr(&state[static_cast<size_t>(i) + 1], Pending, size - static_cast<size_t>(i));
            i = static_cast<int32_t>(static_cast<const uint8_t*>(hit) - state.data());
            if (i > n) break;
            weights(i, w.data());
            relaxFromVertex(w.data() + 1, n, dist[static_cast<size_t>(i)], i, dist.data() + 1, from.data() + 1,
                            state.data() + 1);
            state[static_cast<size_t>(i)] = Scanned;
            scanned = true;
        }
        if (!scanned) break;
    }

    std::vector<VertexLabel> labels(size);
    for (size_t k = 1; k < size; ++k) labels[k] = {from[k], dist[k], state[k]};
    return labels;
}

void runSingleSource(MatrixTables& t, std::string_view countText)
{
    ClearTable(t, ResultTable);
    const int32_t n = ParseInt(countText);
    if (n <= 0) return;
    if (n > MaxVertices) throw std::length_error("more vertices than the tables can hold");

    Table& input = t.StringGrid1;
    std::vector<VertexLabel> labels;
    try {
        std::vector<CellCode> codes;
        labels = scanFromStart(n, t.SelectedRow, [&](int32_t i, int32_t* w) {
            readWeights(input.cells(), i, n, w, codes);
        });
    } catch (...) {
        removeZeros(input, n);
        throw;
    }

    std::vector<CellCode> distCodes(static_cast<size_t>(n)), fromCodes(static_cast<size_t>(n));
    for (int32_t k = 1; k <= n; ++k) {
        const VertexLabel& l = labels[static_cast<size_t>(k)];
        distCodes[static_cast<size_t>(k - 1)] =
            l.Distance <= 99999 ? CellStore::codeOfInt(static_cast<int32_t>(l.Distance)) : CellStore::kTilde;
        fromCodes[static_cast<size_t>(k - 1)] = CellStore::codeOfInt(l.From);
    }
    t.StringGrid2.cells().writeColumn(1, 1, n, distCodes.data());
    t.StringGrid2.cells().writeColumn(2, 1, n, fromCodes.data());
    t.StringGrid2.cellsChanged();
    removeZeros(input, n);
}

}  // namespace velorn
