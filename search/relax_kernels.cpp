#include "search/relax_kernels.h"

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
        const int64_t cand = static_cast<int64_t>(w[j]) + di;
        const bool take = (w[j] > 0) & (cand < dist[j]);
        dist[j] = take ? cand : dist[j];
        from[j] = take ? i : from[j];
        state[j] = take ? uint8_t{Pending} : state[j];
    }
}

inline __attribute__((always_inline)) void minPlusBody(int32_t* __restrict row, const int32_t* __restrict via,
                                                       int32_t add, int n)
{
    for (int j = 0; j < n; ++j) {
        const int32_t cand = add + via[j];
        row[j] = cand < row[j] ? cand : row[j];
    }
}

__attribute__((target("avx512f,avx512bw,avx512vl"))) void relaxAvx512(const int32_t* __restrict w, int n,
                                                                     int64_t di, int32_t i,
                                                                     int64_t* __restrict dist,
                                                                     int32_t* __restrict from,
                                                                     uint8_t* __restrict state)
{
    relaxBody(w, n, di, i, dist, from, state);
}

__attribute__((target("avx2"))) void relaxAvx2(const int32_t* __restrict w, int n, int64_t di, int32_t i,
                                               int64_t* __restrict dist, int32_t* __restrict from,
                                               uint8_t* __restrict state)
{
    relaxBody(w, n, di, i, dist, from, state);
}

__attribute__((target("avx512f,avx512bw,avx512vl"))) void minPlusAvx512(int32_t* __restrict row,
                                                                       const int32_t* __restrict via,
                                                                       int32_t add, int n)
{
    minPlusBody(row, via, add, n);
}

__attribute__((target("avx2"))) void minPlusAvx2(int32_t* __restrict row, const int32_t* __restrict via,
                                                 int32_t add, int n)
{
    minPlusBody(row, via, add, n);
}

enum class Isa { Plain, Avx2, Avx512 };

Isa detectIsa()
{
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
        __builtin_cpu_supports("avx512vl"))
        return Isa::Avx512;
    if (__builtin_cpu_supports("avx2")) return Isa::Avx2;
    return Isa::Plain;
}

const Isa kIsa = detectIsa();

}  // namespace

void relaxFromVertexPlain(const int32_t* __restrict w, int n, int64_t di, int32_t i, int64_t* __restrict dist,
                          int32_t* __restrict from, uint8_t* __restrict state)
{
    for (int j = 0; j < n; ++j) {
        if (w[j] > 0 && w[j] + di < dist[j]) {
            dist[j] = w[j] + di;
            from[j] = i;
            state[j] = Pending;
        }
    }
}

void relaxFromVertex(const int32_t* __restrict w, int n, int64_t di, int32_t i, int64_t* __restrict dist,
                     int32_t* __restrict from, uint8_t* __restrict state)
{
    switch (kIsa) {
    case Isa::Avx512: relaxAvx512(w, n, di, i, dist, from, state); return;
    case Isa::Avx2: relaxAvx2(w, n, di, i, dist, from, state); return;
    case Isa::Plain: relaxFromVertexPlain(w, n, di, i, dist, from, state); return;
    }
}

void minPlusRowPlain(int32_t* __restrict row, const int32_t* __restrict via, int32_t add, int n)
{
    for (int j = 0; j < n; ++j)
        if (add + via[j] < row[j]) row[j] = add + via[j];
}

void minPlusRow(int32_t* __restrict row, const int32_t* __restrict via, int32_t add, int n)
{
    switch (kIsa) {
    case Isa::Avx512: minPlusAvx512(row, via, add, n); return;
    case Isa::Avx2: minPlusAvx2(row, via, add, n); return;
    case Isa::Plain: minPlusRowPlain(row, via, add, n); return;
    }
}

}  // namespace velorn
