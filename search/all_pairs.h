// The all-pairs search behind "Floid": Floyd-Warshall over the input's
// n x n block, written to the result table's block.
//
// Values: 100000 stands for "no path" and is a weight like any other, so a
// distance from 100000 on shows as "~"; the diagonal starts at 0. With the
// weights a table can hold (1 .. 9999, or anything >= 0 pasted past the
// check) every value stays within 0 .. 100000 and every sum within
// 200000, and the order of relaxation cannot change the result, so the
// fast paths are exact. Negative weights make the order matter: they take
// the plain path in the textbook order, on 64-bit sums saturated to the
// int32 range.
//
// The work is split so that a worker thread can compute while the tables'
// owner keeps them: computeAllPairs only reads the input table, and
// commitAllPairs, on the owner's thread, writes the result table.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "search/floyd_warshall.h"
#include "search/search_control.h"
#include "tables/matrix_tables.h"

namespace velorn {

inline constexpr int32_t kNoPath = 100000;

struct AllPairsOutcome {
    enum Kind { Nothing, Closed, Plain, Failing };
    Kind kind = Nothing;
    int32_t n = 0;
    ClosedMatrix closed;        // Closed
    std::vector<int64_t> wide;  // Plain: the textbook result
};

// Textbook triple loop on 64-bit sums saturated to int32; the reference
// for every other path and the one used when a weight is negative.
void floydWarshallPlain(int64_t* d, int32_t n);

// Reads the count text (throws ConversionError) and the input block and
// computes the distances; writes nothing. Throws Cancelled.
AllPairsOutcome computeAllPairs(const MatrixTables& t, std::string_view countText,
                                SearchControl* control = nullptr);

// Fills the result table's n x n block: "0" on the diagonal, the distance
// up to 99999, "~" beyond; cells outside the block keep their text. When
// a cell text does not convert, makes the same partial writes as the
// cell-by-cell algorithm before it meets that text, then throws its
// ConversionError.
void commitAllPairs(MatrixTables& t, AllPairsOutcome&& outcome);

// Both, on the calling thread.
void runAllPairs(MatrixTables& t, std::string_view countText);

}  // namespace velorn
