#include "search/all_pairs.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <limits>

#include "base/isa_dispatch.h"

namespace velorn {

namespace {

int64_t saturate32(int64_t v)
{
    return std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
}

// The least value of a column, 0 if none is negative. Branch-free and
// compiled once per vector path: it runs over every cell.
inline __attribute__((always_inline)) int32_t leastBody(const int32_t* __restrict col, int32_t n)
{
    int32_t least = 0;
    for (int32_t j = 0; j < n; ++j) least = std::min(least, col[j]);
    return least;
}

VELORN_ISA_KERNEL(leastOf, leastBody)

// Starting values: 0 on the diagonal, kNoPath for no edge, the weight
// elsewhere. Returns whether any weight is negative.
bool prepare(const WeightView& weights, BigArray<int32_t>& d)
{
    const int32_t n = weights.size();
    d = BigArray<int32_t>(static_cast<size_t>(n) * n);
    int32_t least = 0;
    for (int32_t i = 0; i < n; ++i) {
        int32_t* col = &d[static_cast<size_t>(i) * n];
        weights.column32(i, col, kNoPath, WeightView::Diagonal::Skip);
        col[i] = 0;
        least = std::min(least, leastOf(bestIsa(), col, n));
    }
    return least < 0;
}

}  // namespace

void AllPairsResult::row(int32_t i, int32_t* out) const
{
    assert(i >= 0 && i < n_);
    if (!textbook_) {
        closed_.row(i, out);
        return;
    }
    std::copy_n(&plain_[static_cast<size_t>(i) * static_cast<size_t>(n_)], n_, out);
}

const char* AllPairsResult::algorithmName() const
{
    if (textbook_) return "textbook";
    return velorn::algorithmName(closed_.algorithm());
}

int AllPairsResult::laneBits() const
{
    return textbook_ ? 32 : velorn::laneBits(closed_.lanes());
}

void floydWarshallPlain(int64_t* d, int32_t n)
{
    const size_t sn = static_cast<size_t>(n);
    for (size_t k = 0; k < sn; ++k)
        for (size_t i = 0; i < sn; ++i)
            for (size_t j = 0; j < sn; ++j)
                d[i * sn + j] = saturate32(std::min(d[i * sn + j], d[i * sn + k] + d[k * sn + j]));
}

AllPairsResult allPairs(const WeightView& weights, SearchControl* control, const AllPairsOptions& options)
{
    AllPairsResult result;
    const int32_t n = weights.size();
    result.n_ = n;
    BigArray<int32_t> d;
    const auto t0 = std::chrono::steady_clock::now();
    const bool negative = prepare(weights, d);
    result.readSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (negative) {
        // Weights >= kNoPath need no clamp here: the textbook loop is exact.
        std::vector<int64_t> wide(d.data(), d.data() + d.size());
        d.reset();
        floydWarshallPlain(wide.data(), n);
        result.plain_.assign(wide.begin(), wide.end());
        result.textbook_ = true;
        return result;
    }
    result.closed_ = closeDistances(std::move(d), n, options, control, &result.plan_);
    return result;
}

}  // namespace velorn
