#include "document/random_fill.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "base/isa_dispatch.h"
#include "document/cell_store.h"

namespace velorn {

namespace {

// The draw of index k of a generator seeded with `seed` is
// UnitRandom::draw of splitmix64's (k + 1)-th output: a counter-based form
// of UnitRandom, so a column's draws come out of a loop the compiler
// vectorises. Writes the cell code of each draw: the
// weight 1 .. 10, or empty for a draw of 0 or less.
inline __attribute__((always_inline)) void drawCodesBody(uint64_t seed, uint64_t first, int count,
                                                         CellCode* __restrict out)
{
    for (int k = 0; k < count; ++k) {
        uint64_t z = seed + (first + static_cast<uint64_t>(k) + 1) * 0x9E3779B97F4A7C15ULL;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        z ^= z >> 31;
        const int x = UnitRandom::draw(z);
        out[k] = x > 0 ? CellStore::codeOfInt(x) : CellStore::kEmpty;
    }
}

VELORN_ISA_KERNEL(drawCodes, drawCodesBody)

}  // namespace

void fillRandom(Table& input, uint64_t seed)
{
    const int m = input.colCount() - 1;
    if (m < 2) return;
    Table::Bulk bulk(input);
    CellStore& cells = bulk.cells();
    // A tile's width of columns at a time: each column's draws go down the
    // column in one write, then the strip is mirrored into the rows it owns.
    constexpr int kStrip = CellStore::kTileSide;
    std::vector<CellCode> strip(static_cast<size_t>(kStrip) * static_cast<size_t>(m));
    std::vector<CellCode> block(static_cast<size_t>(kStrip) * kStrip);
    for (int c0 = 2; c0 <= m;) {
        const int c1 = std::min(m + 1, (c0 / kStrip + 1) * kStrip);  // columns c0 .. c1 - 1
        for (int c = c0; c < c1; ++c) {
            const uint64_t first = static_cast<uint64_t>(c - 2) * static_cast<uint64_t>(c - 1) / 2;
            drawCodes(bestIsa(), seed, first, c - 1, &strip[static_cast<size_t>(c - c0) * m]);
        }
        // Above the strip's own tile every column is full: one block write;
        // inside it, each column down to the diagonal.
        cells.writeBlock(c0, 1, c1 - c0, c0 - 1, strip.data(), static_cast<size_t>(m));
        for (int c = c0 + 1; c < c1; ++c)
            cells.writeColumn(c, c0, c - c0, &strip[static_cast<size_t>(c - c0) * m + (c0 - 1)]);
        // Mirror: rows c0 .. c1 - 1 of the columns to the left, one tile
        // (transposed from the strip) per write; in the strip's own tile
        // only the cells below the diagonal.
        const int width = c1 - c0;
        for (int r0 = 1; r0 < c0; r0 = (r0 / kStrip + 1) * kStrip) {
            const int r1 = std::min(c0, (r0 / kStrip + 1) * kStrip);
            for (int r = r0; r < r1; ++r)
                for (int c = c0; c < c1; ++c)
                    block[static_cast<size_t>(r - r0) * width + (c - c0)] =
                        strip[static_cast<size_t>(c - c0) * m + (r - 1)];
            cells.writeBlock(r0, c0, r1 - r0, width, block.data(), static_cast<size_t>(width));
        }
        for (int r = c0; r < c1 - 1; ++r) {
            for (int c = r + 1; c < c1; ++c)
                block[static_cast<size_t>(c - r - 1)] = strip[static_cast<size_t>(c - c0) * m + (r - 1)];
            cells.writeColumn(r, r + 1, c1 - r - 1, block.data());
        }
        c0 = c1;
    }
}

void fillRandomWeights(MatrixTables& t, uint64_t seed)
{
    const int m = t.vertexCount();
    if (m < 2) return;
    Table::Batch batch(t.StringGrid1);
    History::Step step(t.history(), "Random");
    step.takeTiles(1, 1, m, m, true);  // the fill writes every pair, not the diagonal
    fillRandom(t.StringGrid1, seed);
}

uint64_t clockSeed()
{
    return static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

}  // namespace velorn
