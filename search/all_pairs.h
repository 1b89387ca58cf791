// The all-pairs search behind "Floid": Floyd-Warshall over the input's
// n x n block, written to the result table's block.
//
// Values: 100000 stands for "no path" and is a weight like any other, so a
// distance from 100000 on shows as "~"; the diagonal starts at 0. With the
// weights a table can hold (1 .. 9999, or anything >= 0 pasted past the
// check) every value stays within 0 .. 100000 and every sum within
// 200000, and the order of relaxation cannot change the result, so a fast
// int32 path is exact. Negative weights make the order matter: they take
// the plain path in the textbook order, on 64-bit sums saturated to the
// int32 range.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "tables/matrix_tables.h"

namespace velorn {

inline constexpr int32_t kNoPath = 100000;

// Textbook triple loop on 64-bit sums saturated to int32; the reference
// for every other path and the one used when a weight is negative.
void floydWarshallPlain(int64_t* d, int32_t n);

// The whole click: reads the count text (throws ConversionError before any
// write), fills the result table's n x n block with "0" on the diagonal,
// the distance up to 99999 and "~" beyond. A cell text that does not
// convert ends the click with ConversionError after the same partial
// writes the cell-by-cell algorithm makes before it meets that text.
void runAllPairs(MatrixTables& t, std::string_view countText);

}  // namespace velorn
