// How the all-pairs search closes a matrix: by Floyd-Warshall or by one
// search per vertex, in which lanes, and what each was expected to cost.
// The choice is the plan's alone: floyd_warshall holds the blocked
// closure, sparse_paths the searches.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/big_memory.h"
#include "base/cpu_features.h"
#include "search/closed_matrix.h"
#include "search/parallel_for.h"
#include "search/search_control.h"

namespace velorn {

struct AllPairsOptions {
    Algorithm algorithm = Algorithm::Auto;  // Auto: the cheaper; else forced (measurements, tests)
    Isa isa = bestIsa();
    int threads = hardwareThreads();
};

// What was planned and what ran, for measurements.
struct AllPairsPlan {
    Algorithm algorithm = Algorithm::FloydWarshall;
    Lanes lanes = Lanes::I32;
    size_t edges = 0;             // directed edges, when counted
    double floydSeconds = 0;      // predicted time of each; 0 when not predicted
    double perVertexSeconds = 0;
    int samples = 0;              // sources sampled for the searches' estimate
    double planSeconds = 0;       // spent on the prediction
};

// Closes d (n x n, d[i * n + j], values 0 .. kNoPath where kNoPath means
// no edge, 0 on the diagonal), releasing d's memory as soon as it is read.
// Fills *plan when given. Throws Cancelled.
ClosedMatrix closeDistances(BigArray<int32_t>&& d, int32_t n, const AllPairsOptions& options = {},
                            SearchControl* control = nullptr, AllPairsPlan* plan = nullptr);

}  // namespace velorn
