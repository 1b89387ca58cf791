// The all-pairs search behind "Floid": Floyd-Warshall over a graph's
// weights.
//
// Values: kNoPath stands for "no path" and is a weight like any other, so
// a distance from kNoPath on means "no path"; the diagonal starts at 0.
// With weights >= 0 every value stays within 0 .. kNoPath and every sum
// within 2 * kNoPath, and the order of relaxation cannot change the
// result, so the fast paths are exact. Negative weights make the order
// matter: they take the plain path in the textbook order, on 64-bit sums
// saturated to the int32 range.
#pragma once

#include <cstdint>
#include <vector>

#include "base/search_control.h"
#include "search/all_pairs_plan.h"
#include "search/closed_matrix.h"
#include "search/weight_view.h"

namespace velorn {

// Distances between every pair, in the compact form they were computed in.
class AllPairsResult {
public:
    int32_t size() const { return n_; }
    // Distances from vertex i (0-based) to 0 .. n - 1: with weights >= 0,
    // anything from kNoPath on reads as kNoPath; with a negative weight,
    // the textbook values (possibly negative or above kNoPath).
    void row(int32_t i, int32_t* out) const;

    // What ran: "floyd-warshall", "per-vertex" or "textbook" (a negative
    // weight), and the bits each distance is kept in; for benchmarks.
    const char* algorithmName() const;
    int laneBits() const;
    // What was predicted for both algorithms (not for "textbook").
    const AllPairsPlan& plan() const { return plan_; }
    // Seconds spent reading the weights, before the closure.
    double readSeconds() const { return readSeconds_; }

private:
    friend AllPairsResult allPairs(const WeightView&, SearchControl*, const AllPairsOptions&);
    int32_t n_ = 0;
    bool textbook_ = false;
    AllPairsPlan plan_;
    double readSeconds_ = 0;
    ClosedMatrix closed_;          // weights >= 0
    std::vector<int32_t> plain_;   // a negative weight: the textbook result
};

// Reads every column (diagonal skipped) and closes the distances; throws
// what a column read throws, and Cancelled.
AllPairsResult allPairs(const WeightView& weights, SearchControl* control = nullptr,
                        const AllPairsOptions& options = {});

// Textbook triple loop on 64-bit sums saturated to int32; the reference
// for every other path and the one used when a weight is negative.
void floydWarshallPlain(int64_t* d, int32_t n);

}  // namespace velorn
