#include "search/all_pairs.h"

#include <algorithm>
#include <cassert>
#include <limits>

namespace velorn {

namespace {

int64_t saturate32(int64_t v)
{
    return std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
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
        // Branch-free, so that it vectorises; kNoEdge is below every weight.
        for (int32_t j = 0; j < n; ++j) {
            const Weight v = w[static_cast<size_t>(j)];
            least = std::min(least, v == kNoEdge ? 0 : v);
            col[j] = v == kNoEdge ? kNoPath : static_cast<int32_t>(v);
        }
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
