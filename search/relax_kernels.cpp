#include "search/relax_kernels.h"

#include "search/cpu_features.h"

namespace velorn {

namespace {

// One body, compiled once per target below; written as selects so GCC
// turns it into masked vector stores.
inline __attribute__((always_inline)) void relaxBody(const int64_t* __restrict w, int n, int64_t di,
                                                     int32_t i, int64_t* __restrict dist,
                                                     int32_t* __restrict from,
                                                     uint8_t* __restrict state)
{
    for (int j = 0; j < n; ++j) {
        const int64_t x = w[j];
        const int64_t cand = x + di;
        const bool take = (x > 0) & (cand < dist[j]);
        dist[j] = take ? cand : dist[j];
        from[j] = take ? i : from[j];
        state[j] = take ? uint8_t{Pending} : state[j];
    }
}

__attribute__((target("avx512f,avx512bw,avx512vl"))) void relaxAvx512(const int64_t* __restrict w, int n,
                                                                     int64_t di, int32_t i,
                                                                     int64_t* __restrict dist,
                                                                     int32_t* __restrict from,
                                                                     uint8_t* __restrict state)
{
    relaxBody(w, n, di, i, dist, from, state);
}

__attribute__((target("avx2"))) void relaxAvx2(const int64_t* __restrict w, int n, int64_t di, int32_t i,
                                               int64_t* __restrict dist, int32_t* __restrict from,
                                               uint8_t* __restrict state)
{
    relaxBody(w, n, di, i, dist, from, state);
}


}  // namespace

void relaxFromVertexPlain(const int64_t* __restrict w, int n, int64_t di, int32_t i, int64_t* __restrict dist,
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

void relaxFromVertex(const int64_t* __restrict w, int n, int64_t di, int32_t i, int64_t* __restrict dist,
                     int32_t* __restrict from, uint8_t* __restrict state)
{
    switch (bestIsa()) {
    case Isa::Avx512: relaxAvx512(w, n, di, i, dist, from, state); return;
    case Isa::Avx2: relaxAvx2(w, n, di, i, dist, from, state); return;
    case Isa::Plain: relaxFromVertexPlain(w, n, di, i, dist, from, state); return;
    }
}

}  // namespace velorn
