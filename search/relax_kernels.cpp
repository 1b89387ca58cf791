/*
 * Offers every vertex a path through one scanned vertex and, where it is shorter, updates
 * distance, predecessor and state together. The branch-free body runs through the dispatched
 * relax, the plain loop stands alone, and both must give the same labels.
 */
#include "search/relax_kernels.h"

#include "base/isa_dispatch.h"

namespace velorn {

namespace {

// One body, compiled once per target below; written as selects so GCC
// turns it into masked vector stores.
inline __attribute__((always_inline)) void relaxBody(const int32_t* __restrict w, int n, int64_t di,
                                                     int32_t i, int64_t* __restrict dist,
                                                     int32_t* __restrict from,
                                                     uint8_t* __restrict state)
{
    for (int j = 0; j < n; ++j) {
        const int64_t x = w[j];
        const int64_t cand = x + di;
        // The single & evaluates both tests without a branch. The strict < keeps the earlier
        // predecessor on a tie: with di = 4 and a weight of 3, a distance of 9 becomes 7, while a
        // 7 stays as it is.
        const bool take = (x > 0) & (cand < dist[j]);
        dist[j] = take ? cand : dist[j];
        from[j] = take ? i : from[j];
        state[j] = take ? uint8_t{Pending} : state[j];
    }
}

VELORN_ISA_KERNEL(relax, relaxBody)

}  // namespace

void relaxFromVertexPlain(const int32_t* __restrict w, int n, int64_t di, int32_t i, int64_t* __restrict dist,
                          int32_t* __restrict from, uint8_t* __restrict state)
{
    for (int j = 0; j < n; ++j) {
        const int64_t x = w[j];
        if (x > 0 && x + di < dist[j]) {
            dist[j] = x + di;
            from[j] = i;
            state[j] = Pending;
        }
    }
}

void relaxFromVertex(const int32_t* __restrict w, int n, int64_t di, int32_t i, int64_t* __restrict dist,
                     int32_t* __restrict from, uint8_t* __restrict state, Isa isa)
{
    relax(isa, w, n, di, i, dist, from, state);
}

}  // namespace velorn
