// The "Random" button's graph: every pair of distinct vertices gets no
// edge with probability 1/3, else a weight uniform in 1 .. 10, from a
// splitmix64 generator that the caller seeds (the button: the clock).
#pragma once

#include <cstdint>

#include "document/matrix_tables.h"
#include "document/table.h"

namespace velorn {

// Fills every pair of distinct vertices below StringGrid1's size with no
// edge (probability 1/3) or a weight uniform in 1 .. 10, symmetric, from a
// generator seeded with `seed`. Diagonal and other cells are not written.
void fillRandom(Table& input, uint64_t seed);

// The "Random" button: fillRandom on the input table as one undoable step.
void fillRandomWeights(MatrixTables& t, uint64_t seed);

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
