// Exact Floyd-Warshall for the all-pairs search: blocked, vectorised, on
// every core, over a narrow lane type (exact below its cap: lanes.h; the
// bound that picks it: distance_bounds.h).
//
// A symmetric matrix stays symmetric after every pivot, so only the blocks
// on and below the diagonal need products: about half of them, for a
// transposed copy of each pivot's panel and a mirror at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "base/big_memory.h"
#include "base/cpu_features.h"
#include "base/search_control.h"
#include "search/closed_matrix.h"
#include "search/sparse_paths.h"

namespace velorn {

// How the closure cuts an n-vertex matrix in `lanes`: square blocks of
// `block` lanes, `blocks` of them a side (padding included), rows
// `stride` lanes apart.
struct FloydShape {
    int block = 0;
    int blocks = 0;
    size_t stride = 0;
    size_t side() const { return static_cast<size_t>(block) * static_cast<size_t>(blocks); }
};
FloydShape floydShape(int32_t n, Lanes lanes);

// Closes d (n x n, d[i * n + j], values 0 .. kNoPath where kNoPath means
// no edge, 0 on the diagonal), releasing d's memory as soon as it is read.
// `lanes` (U8, U16 or I32) needs every finite distance below its cap;
// `symmetric` only when d is. Counts pivots in control. Throws Cancelled.
ClosedMatrix floydWarshallClosure(BigArray<int32_t>&& d, int32_t n, Lanes lanes, bool symmetric, Isa isa,
                                  int threads, SearchControl* control = nullptr);

// Seconds one block product of `lanes` takes on `isa` with its blocks hot
// in cache, each of `threads` threads running one: a floor of what the
// closure costs (blocks^3 products over the threads; the real ones come
// from memory). Well under a millisecond.
double blockProductSeconds(Lanes lanes, Isa isa, int threads);

// One closure, in steps: the lanes set up from d (released), a prediction
// of what the rest costs, then the rest.
class FloydWarshallRun {
public:
    FloydWarshallRun(BigArray<int32_t>&& d, int32_t n, Lanes lanes, bool symmetric, Isa isa, int threads);
    // The same from the edge lists of the matrix d would hold.
    FloydWarshallRun(const Adjacency& g, Lanes lanes, bool symmetric, Isa isa, int threads);
    ~FloydWarshallRun();
    FloydWarshallRun(FloydWarshallRun&&) noexcept;
    FloydWarshallRun& operator=(FloydWarshallRun&&) noexcept;

    // Seconds run() will still take, in CPU time per thread (so that other
    // work on the machine does not count): runs and times the first pivot
    // block, which run() then does not run again. About 1 / blocks of the
    // closure.
    double predictSeconds();
    ClosedMatrix run(SearchControl* control = nullptr);
    // The memory of the lanes, when the closure is not to run after all:
    // it has been written already, so another matrix in it costs no page
    // faults.
    BigArray<std::byte> abandon();

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace velorn
