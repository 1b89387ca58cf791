/*
 * Moves the whole input block between a graph and the table's cell store, working on buffers of
 * cell codes. Filling gathers up to 64 columns at a time, column after column, and hands each
 * strip to the store under a single bulk write. The two queries only read: they fetch one column
 * at a time and look at its codes, diagonal included.
 */
#include "document/input_block.h"

#include <algorithm>
#include <cassert>
#include <vector>

namespace velorn {

void loadGraph(Table& input, const Graph& g)
{
    assert(input.colCount() > g.n && input.rowCount() > g.n);
    const int32_t n = g.n;
    // A strip of 64 columns at a time. Dense: filled so that the pair list
    // is read in its own order (above the diagonal down each column, below
    // it along each row). Sparse: each column's edges, both ends, found
    // through a count-sorted index.
    constexpr int32_t kStrip = CellStore::kTileSide;
    // Cell (c0 + k, r) sits at k * n + r - 1: columns lie end to end, without the header row.
    std::vector<CellCode> strip(static_cast<size_t>(kStrip) * static_cast<size_t>(n));
    auto codeOf = [](uint16_t w) { return w ? CellStore::codeOfInt(w) : CellStore::kEmpty; };
    Table::Bulk bulk(input);
    std::vector<uint32_t> start;
    std::vector<std::pair<uint16_t, uint16_t>> byColumn;  // (row, weight)
    if (!g.dense()) {
        start.assign(static_cast<size_t>(n) + 2, 0);
        for (const GraphEdge& e : g.edges) ++start[e.a + 1], ++start[e.b + 1];
        // The running sum turns counts into bounds: column c owns start[c] up to, not including,
        // start[c + 1]. With n = 3 and edges 1-2 and 1-3, start ends as 0, 0, 2, 3, 4, so column 1
        // owns entries 0 and 1.
        for (int32_t c = 1; c <= n + 1; ++c) start[static_cast<size_t>(c)] += start[static_cast<size_t>(c - 1)];
        byColumn.resize(g.edges.size() * 2);
        std::vector<uint32_t> next(start.begin(), start.end() - 1);
        for (const GraphEdge& e : g.edges) {
            byColumn[next[e.b]++] = {e.a, e.w};
            byColumn[next[e.a]++] = {e.b, e.w};
        }
    }
    for (int32_t c0 = 1; c0 <= n; c0 += kStrip) {
        const int32_t w = std::min(kStrip, n - c0 + 1);
        if (!g.dense()) {
            // The strip still holds the previous columns, and only cells with an edge are written
            // below, so it must be emptied first.
            std::fill(strip.begin(), strip.begin() + static_cast<ptrdiff_t>(w) * n, CellStore::kEmpty);
            for (int32_t k = 0; k < w; ++k) {
                const int32_t c = c0 + k;
                for (uint32_t i = start[static_cast<size_t>(c)]; i < start[static_cast<size_t>(c) + 1]; ++i)
                    strip[static_cast<size_t>(k) * n + byColumn[i].first - 1] = codeOf(byColumn[i].second);
            }
            bulk.cells().writeBlock(c0, 1, w, n, strip.data(), static_cast<size_t>(n));
            continue;
        }
        for (int32_t k = 0; k < w; ++k) {
            const int32_t c = c0 + k;
            CellCode* col = &strip[static_cast<size_t>(k) * n];
            if (c > 1) {
                const uint16_t* up = &g.upper[Graph::pairIndex(1, c)];
                for (int32_t r = 1; r < c; ++r) col[r - 1] = codeOf(up[r - 1]);
            }
            col[c - 1] = CellStore::kEmpty;
        }
        // Row r reads the pairs of r with smaller vertices; the first row with a cell below the
        // diagonal in this strip is c0 + 1.
        for (int32_t r = c0 + 1; r <= n; ++r) {
            const uint16_t* along = &g.upper[Graph::pairIndex(1, r)];
            for (int32_t k = 0; k < w && c0 + k < r; ++k)
                strip[static_cast<size_t>(k) * n + static_cast<size_t>(r - 1)] = codeOf(along[c0 + k - 1]);
        }
        bulk.cells().writeBlock(c0, 1, w, n, strip.data(), static_cast<size_t>(n));
    }
}

bool holdsWeights(const Table& input, int32_t n)
{
    std::vector<CellCode> column(static_cast<size_t>(n));
    for (int32_t c = 1; c <= n; ++c) {
        input.cells().readColumn(c, 1, n, column.data());
        for (CellCode code : column)
            if (code != CellStore::kEmpty) return true;
    }
    return false;
}

uint64_t weightsFingerprint(const Table& input, int32_t n)
{
    uint64_t h = 1469598103934665603ull ^ static_cast<uint32_t>(n);
    std::vector<CellCode> column(static_cast<size_t>(n));
    for (int32_t c = 1; c <= n; ++c) {
        input.cells().readColumn(c, 1, n, column.data());
        for (CellCode code : column) {
            if (code < CellStore::kTilde) {
                // Pool indices say nothing about the text: hash the text.
                for (char ch : input.cells().poolText(code)) h = (h ^ static_cast<unsigned char>(ch)) * 1099511628211ull;
            }
            // One fixed value stands for a pooled cell and ends its text, so texts split
            // differently over neighbouring cells feed the hash differently.
            h = (h ^ static_cast<uint32_t>(code < CellStore::kTilde ? -2 : code)) * 1099511628211ull;
        }
    }
    return h;
}

}  // namespace velorn
