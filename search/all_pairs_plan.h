// How the all-pairs search closes a matrix: by Floyd-Warshall or by one
// search per vertex, in which lanes, and what each was expected to cost.
// The choice is the plan's alone: floyd_warshall holds the blocked
// closure, sparse_paths the searches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "base/big_memory.h"
#include "base/cpu_features.h"
#include "base/parallel_for.h"
#include "base/search_control.h"
#include "search/closed_matrix.h"
#include "search/sparse_paths.h"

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
    bool floydFloor = false;      // floydSeconds is only its floor (the searches were far cheaper)
    double perVertexSeconds = 0;
    int samples = 0;              // sources sampled for the searches' estimate
    double planSeconds = 0;       // spent on the prediction
};

// The weights as the plan takes them: the edge lists while the graph has
// at most listEdgeLimit(n) edges, and the whole matrix (n x n,
// d[i * n + j], values 0 .. kNoPath where kNoPath means no edge, 0 on the
// diagonal) on demand: a graph with few edges then never costs the n^2
// working matrix unless Floyd-Warshall is chosen for it.
struct AllPairsInput {
    int32_t n = 0;
    std::optional<Adjacency> lists;
    std::function<BigArray<int32_t>()> matrix;
};

// The most edges kept as lists.
size_t listEdgeLimit(int32_t n);

// Closes the distances, releasing the input as soon as it is read. Fills
// *plan when given. Throws Cancelled.
ClosedMatrix closeDistances(AllPairsInput&& input, const AllPairsOptions& options = {},
                            SearchControl* control = nullptr, AllPairsPlan* plan = nullptr);
// The same from the matrix.
ClosedMatrix closeDistances(BigArray<int32_t>&& d, int32_t n, const AllPairsOptions& options = {},
                            SearchControl* control = nullptr, AllPairsPlan* plan = nullptr);

}  // namespace velorn
