#include "search/all_pairs.h"

#include <algorithm>
#include <cassert>
#include <limits>

#include "search/cpu_features.h"

namespace velorn {

namespace {

int64_t saturate32(int64_t v)
{
    return std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
}

// One column of starting values: kNoPath for no edge, the weight
// elsewhere. Returns the least weight seen, 0 if none is negative.
// Branch-free and compiled once per vector path: it runs over every cell.
inline __attribute__((always_inline)) Weight narrowBody(const Weight* __restrict w, int32_t n, int32_t* __restrict col)
{
    Weight least = 0;
    for (int32_t j = 0; j < n; ++j) {
        const Weight v = w[j];
        const bool none = v == kNoEdge;
        least = std::min(least, none ? Weight{0} : v);
        col[j] = none ? kNoPath : static_cast<int32_t>(v);
    }
    return least;
}

__attribute__((target("avx512f,avx512bw,avx512dq,avx512vl"))) Weight narrowAvx512(const Weight* w, int32_t n,
                                                                                 int32_t* col)
{
    return narrowBody(w, n, col);
}

__attribute__((target("avx2"))) Weight narrowAvx2(const Weight* w, int32_t n, int32_t* col)
{
    return narrowBody(w, n, col);
}

Weight narrow(const Weight* w, int32_t n, int32_t* col)
{
    switch (bestIsa()) {
    case Isa::Avx512: return narrowAvx512(w, n, col);
    case Isa::Avx2: return narrowAvx2(w, n, col);
    case Isa::Plain: break;
    }
    return narrowBody(w, n, col);
}

// Starting values: 0 on the diagonal, kNoPath for no edge, the weight
// elsewhere. Returns whether any weight is negative.
bool prepare(const WeightView& weights, BigArray<int32_t>& d)
{
    const int32_t n = weights.size();
    d = BigArray<int32_t>(static_cast<size_t>(n) * n);
    std::vector<Weight> w(static_cast<size_t>(n));
    Weight least = 0;
    for (int32_t i = 0; i < n; ++i) {
        weights.column(i, w.data(), WeightView::Diagonal::Skip);
        int32_t* col = &d[static_cast<size_t>(i) * n];
        least = std::min(least, narrow(w.data(), n, col));
        col[i] = 0;
    }
    return least < 0;
}

}  // namespace

void AllPairsResult::row(int32_t i, int32_t* out) const
{
    assert(i >= 0 && i < n_);
    if (plain_.empty()) {
        closed_.row(i, out);
        return;
    }
    std::copy_n(&plain_[static_cast<size_t>(i) * static_cast<size_t>(n_)], n_, out);
}

void floydWarshallPlain(int64_t* d, int32_t n)
{
    const size_t sn = static_cast<size_t>(n);
    for (size_t k = 0; k < sn; ++k)
        for (size_t i = 0; i < sn; ++i)
            for (size_t j = 0; j < sn; ++j)
                d[i * sn + j] = saturate32(std::min(d[i * sn + j], d[i * sn + k] + d[k * sn + j]));
}

AllPairsResult allPairs(const WeightView& weights, SearchControl* control)
{
    AllPairsResult result;
    const int32_t n = weights.size();
    result.n_ = n;
    BigArray<int32_t> d;
    if (prepare(weights, d)) {
        // Weights >= kNoPath need no clamp here: the textbook loop is exact.
        std::vector<int64_t> wide(d.data(), d.data() + d.size());
        d.reset();
        floydWarshallPlain(wide.data(), n);
        result.plain_.assign(wide.begin(), wide.end());
        return result;
    }
    result.closed_ = closeDistances(std::move(d), n, control);
    return result;
}

}  // namespace velorn
