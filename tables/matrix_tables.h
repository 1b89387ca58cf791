// The two tables of the main window and the three integers its handlers
// share, with the rules that keep them consistent: header numbering,
// sizing from the vertex count, clearing, weight entry and the random fill.
//
// Conventions: a cell is (column, row); row 0 and column 0 are headers;
// vertex k owns column k and row k. In the input table an empty cell means
// "no edge" and a weight is a decimal 1 .. 9999.
#pragma once

#include <cstdint>
#include <string_view>

#include "tables/table.h"

namespace velorn {

// The most vertices the count control can hold (four characters).
inline constexpr int32_t MaxVertices = 9999;

// One byte; values other than these two name no table.
enum TableKind : uint8_t { InputTable = 1, ResultTable = 2 };

struct MatrixTables {
    Table StringGrid1{6, 6};  // input: edge weights
    Table StringGrid2{6, 6};  // result of the last search
    int32_t SelectedCol = 1;  // cell selected last in either table
    int32_t SelectedRow = 1;  // ... its row is the single-source start
    int32_t NumberedUpTo = 1; // lowest header index not written since the last resize
};

// Writes FormatInt(k) into the four header cells of k for k from
// NumberedUpTo to StringGrid1's ColCount - 1, then NumberedUpTo := ColCount
// (which lowers it after a shrink, so a regrowth renumbers).
void NumberHeaders(MatrixTables& t);

// Empties data cells (1..M, 1..M) of the named table, M from StringGrid1.
void ClearTable(MatrixTables& t, TableKind kind);

// State at window creation: unit state reset, headers numbered.
void startUp(MatrixTables& t);

// Reaction to a new count text: ignored unless it converts to 2 .. 9999;
// otherwise both tables get that count + 1 columns and rows (input first,
// columns before rows) and the headers are renumbered.
void applyVertexCount(MatrixTables& t, std::string_view countText);

// The cell selected last in either table.
void selectCell(MatrixTables& t, int32_t col, int32_t row);

// Keeps the input cell (col, row) a weight 1 .. 9999 or empty, copies it
// to its mirror (row, col), and empties it on the diagonal.
void checkWeight(Table& input, int32_t col, int32_t row);

// Fills every pair of distinct vertices below StringGrid1's size with no
// edge (probability 1/3) or a weight uniform in 1 .. 10, symmetric, from a
// generator seeded with `seed`. Diagonal and other cells are not written.
void fillRandom(Table& input, uint64_t seed);

// A seed that differs at every call: the high-resolution clock.
uint64_t clockSeed();

// Uniform reals in [0, 1): splitmix64, top 53 bits.
class UnitRandom {
public:
    explicit UnitRandom(uint64_t seed) : state_(seed) {}
    uint64_t nextBits()
    {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    double next() { return static_cast<double>(nextBits() >> 11) * 0x1.0p-53; }
    // floor(u * 15) - 4 for the u that `bits` gives, computed exactly on the
    // 53-bit integer behind u (u * 15 < 15 needs 57 bits: no rounding).
    static int draw(uint64_t bits) { return static_cast<int>((((bits >> 11) << 4) - (bits >> 11)) >> 53) - 4; }

private:
    uint64_t state_;
};

}  // namespace velorn
