// Fast exact Floyd-Warshall for the all-pairs search: blocked, vectorised,
// on both cores, over the narrowest lane type that holds every distance.
//
// Why narrow lanes are exact: with a cap M every value v is kept as
// min(v, M), and min/plus commute with that cap, so the closure comes out
// as min(true distance, M). Within a connected part of a symmetric graph
// no distance exceeds twice the eccentricity of any of its vertices; when
// that bound stays below M, M can only mean "no path". Values at most M
// and sums at most 2M must fit the lane: M = 127 for 8 bits, 32767 for 16,
// and kNoPath (sums 200000) for 32.
//
// Symmetry is used for that bound only: computing half the blocks and
// mirroring the rest costs block transposes that ate the saving (4000
// vertices: 0.54 s against 0.47 s for all blocks).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "search/cpu_features.h"
#include "search/search_control.h"
#include "search/big_memory.h"

namespace velorn {

enum class Lanes { Auto, U8, U16, I32 };

// Distances after the closure, kept in the lane type they were computed in
// (a quarter of the memory for 8-bit lanes).
class ClosedMatrix {
public:
    int32_t size() const { return n_; }
    // Distances from vertex i to 0 .. n - 1: kNoPath for "no path" and for
    // any distance of kNoPath or more.
    void row(int32_t i, int32_t* out) const;

private:
    friend struct ClosedMatrixAccess;
    struct Free {
        void operator()(void* p) const { std::free(p); }
    };
    int32_t n_ = 0;
    size_t ld_ = 0;
    Lanes lanes_ = Lanes::I32;
    int32_t cap_ = 0;
    std::unique_ptr<void, Free> data_;
};

// Closes d (n x n, d[i * n + j], values 0 .. kNoPath where kNoPath means
// no edge, 0 on the diagonal), releasing d's memory as soon as it is read.
// Throws Cancelled.
ClosedMatrix closeDistances(BigArray<int32_t>&& d, int32_t n, SearchControl* control = nullptr);
ClosedMatrix closeDistancesWith(BigArray<int32_t>&& d, int32_t n, Lanes lanes, Isa isa, int threads,
                                SearchControl* control = nullptr);

// Closes d (n x n, d[i * n + j], values 0 .. kNoPath where kNoPath means
// no edge, 0 on the diagonal) in place: afterwards d[i * n + j] is the
// distance, or kNoPath when it is kNoPath or more. Throws Cancelled.
void floydWarshall(int32_t* d, int32_t n, SearchControl* control = nullptr);

// The same with the lane type and kernel path forced (for tests and
// benchmarks). A narrow lane type needs every finite distance below its cap.
void floydWarshallWith(int32_t* d, int32_t n, Lanes lanes, Isa isa, int threads, SearchControl* control = nullptr);

// Upper bound of every finite distance of a symmetric d (see above);
// 0 when there is no edge.
int64_t distanceBound(const int32_t* d, int32_t n);

}  // namespace velorn
