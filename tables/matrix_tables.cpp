#include "tables/matrix_tables.h"

#include <cassert>
#include <chrono>
#include <cmath>
#include <optional>
#include <vector>

#include "tables/int_text.h"

namespace velorn {

void NumberHeaders(MatrixTables& t)
{
    const int32_t end = t.StringGrid1.colCount();
    for (int32_t k = t.NumberedUpTo; k < end; ++k) {
        const std::string number = FormatInt(k);
        t.StringGrid1.setText(k, 0, number);
        t.StringGrid1.setText(0, k, number);
        t.StringGrid2.setText(k, 0, number);
        t.StringGrid2.setText(0, k, number);
    }
    t.NumberedUpTo = end;
}

void ClearTable(MatrixTables& t, TableKind kind)
{
    Table* table = kind == InputTable ? &t.StringGrid1 : kind == ResultTable ? &t.StringGrid2 : nullptr;
    if (!table) return;
    const int m = t.StringGrid1.colCount() - 1;
    table->cells().clearRect(1, 1, m, m);
    table->cellsChanged();
}

void startUp(MatrixTables& t)
{
    t.NumberedUpTo = 1;
    t.SelectedCol = 1;
    t.SelectedRow = 1;
    NumberHeaders(t);
}

void applyVertexCount(MatrixTables& t, std::string_view countText)
{
    const std::optional<int32_t> n = tryParseInt(countText);
    // Above MaxVertices only a caller other than the count control can ask;
    // ignoring it keeps count + 1 from overflowing.
    if (!n || *n < 2 || *n > MaxVertices) return;
    t.StringGrid1.setColCount(*n + 1);
    t.StringGrid1.setRowCount(*n + 1);
    t.StringGrid2.setColCount(*n + 1);
    t.StringGrid2.setRowCount(*n + 1);
    NumberHeaders(t);
}

void selectCell(MatrixTables& t, int32_t col, int32_t row)
{
    t.SelectedCol = col;
    t.SelectedRow = row;
}

void checkWeight(Table& input, int32_t col, int32_t row)
{
    const std::optional<int32_t> v = tryParseInt(input.text(col, row));
    if (!v || *v < 1 || *v > 9999) input.setText(col, row, {});
    const std::string text = input.text(col, row);
    if (text != input.text(row, col)) input.setText(row, col, text);
    if (col == row) input.setText(col, row, {});
}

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

__attribute__((target("avx512f,avx512dq,avx512vl"))) void drawCodesAvx512(uint64_t seed, uint64_t first, int count,
                                                                         CellCode* out)
{
    drawCodesBody(seed, first, count, out);
}

__attribute__((target("avx2,fma"))) void drawCodesAvx2(uint64_t seed, uint64_t first, int count, CellCode* out)
{
    drawCodesBody(seed, first, count, out);
}

void drawCodes(uint64_t seed, uint64_t first, int count, CellCode* out)
{
    static const int level = [] {
        __builtin_cpu_init();
        if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
            __builtin_cpu_supports("avx512vl"))
            return 2;
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") ? 1 : 0;
    }();
    if (level == 2)
        drawCodesAvx512(seed, first, count, out);
    else if (level == 1)
        drawCodesAvx2(seed, first, count, out);
    else
        drawCodesBody(seed, first, count, out);
}

}  // namespace

void fillRandom(Table& input, uint64_t seed)
{
    const int m = input.colCount() - 1;
    if (m < 2) return;
    CellStore& cells = input.cells();
    // A tile's width of columns at a time: each column's draws go down the
    // column in one write, then the strip is mirrored into the rows it owns.
    constexpr int kStrip = CellStore::kTileSide;
    std::vector<CellCode> strip(static_cast<size_t>(kStrip) * static_cast<size_t>(m));
    std::vector<CellCode> block(static_cast<size_t>(kStrip) * kStrip);
    for (int c0 = 2; c0 <= m;) {
        const int c1 = std::min(m + 1, (c0 / kStrip + 1) * kStrip);  // columns c0 .. c1 - 1
        for (int c = c0; c < c1; ++c) {
            const uint64_t first = static_cast<uint64_t>(c - 2) * static_cast<uint64_t>(c - 1) / 2;
            drawCodes(seed, first, c - 1, &strip[static_cast<size_t>(c - c0) * m]);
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
    input.cellsChanged();
}

uint64_t clockSeed()
{
    return static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

}  // namespace velorn
