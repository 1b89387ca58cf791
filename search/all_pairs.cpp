#include "search/all_pairs.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <limits>
#include <optional>
#include <vector>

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
bool readMatrix(const WeightView& weights, BigArray<int32_t>& d)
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

// The edge lists of the weights (vertex i's edges are column i's), or
// nothing once they pass maxEdges, or a weight is negative (that takes
// the matrix). A graph with few edges thus never needs the n^2 working
// matrix. Every sixteenth column is counted first, so that a dense graph
// is known before any list is kept: lists built and dropped cost fresh
// memory (10 ms at 4000 vertices here) that a forced Floyd-Warshall does
// not pay.
std::optional<Adjacency> readLists(const WeightView& weights, size_t maxEdges)
{
    const int32_t n = weights.size();
    const size_t sn = static_cast<size_t>(n);
    std::vector<int32_t> col(sn);
    constexpr int32_t kSampleStride = 16;
    if (n >= 4 * kSampleStride) {
        size_t sampled = 0, columns = 0;
        for (int32_t i = 0; i < n; i += kSampleStride, ++columns) {
            weights.column32(i, col.data(), kNoPath, WeightView::Diagonal::Skip);
            if (leastOf(bestIsa(), col.data(), n) < 0) return std::nullopt;
            sampled += static_cast<size_t>(std::count_if(col.begin(), col.end(), [](int32_t w) { return w < kNoPath; }));
        }
        // Half again the limit: the columns of a few hubs may be missed or
        // hit, and a graph near the limit costs a full reading at most.
        if (static_cast<double>(sampled) * n / static_cast<double>(columns) > 1.5 * static_cast<double>(maxEdges))
            return std::nullopt;
    }
    Adjacency g;
    g.n = n;
    g.first.resize(sn + 1);
    // Room for the most edges the lists may take, reserved at once: pages
    // count only once written, and a block this large goes back to the
    // system when freed. A list grown by doubling left the allocator
    // serving later blocks from its heap (Random at 9999, both tables full:
    // 601.5 MiB at the peak against 597.4).
    g.edges.reserve(std::min<size_t>(maxEdges, sn * (sn - (sn > 0))) + 1);
    for (int32_t i = 0; i < n; ++i) {
        weights.column32(i, col.data(), kNoPath, WeightView::Diagonal::Skip);
        if (leastOf(bestIsa(), col.data(), n) < 0) return std::nullopt;
        g.first[static_cast<size_t>(i)] = static_cast<uint32_t>(g.edges.size());
        for (int32_t j = 0; j < n; ++j)
            if (col[static_cast<size_t>(j)] < kNoPath && j != i) g.edges.push_back({j, col[static_cast<size_t>(j)]});
        if (g.edges.size() > maxEdges) return std::nullopt;
    }
    g.first[sn] = static_cast<uint32_t>(g.edges.size());
    g.edges.shrink_to_fit();
    return g;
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
    const auto t0 = std::chrono::steady_clock::now();
    const auto readSince = [&](std::chrono::steady_clock::time_point from) {
        result.readSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
    };
    AllPairsInput input;
    input.n = n;
    if (options.algorithm != Algorithm::FloydWarshall) {
        input.lists = readLists(weights, options.algorithm == Algorithm::PerVertex
                                             ? std::numeric_limits<uint32_t>::max()
                                             : listEdgeLimit(n));
    }
    BigArray<int32_t> d;
    if (!input.lists && readMatrix(weights, d)) {
        readSince(t0);
        // Weights >= kNoPath need no clamp here: the textbook loop is exact.
        std::vector<int64_t> wide(d.data(), d.data() + d.size());
        d.reset();
        floydWarshallPlain(wide.data(), n);
        result.plain_.assign(wide.begin(), wide.end());
        result.textbook_ = true;
        return result;
    }
    readSince(t0);
    // The lists hold no negative weight (they stop at one), so a matrix read
    // later holds none either.
    input.matrix = [&]() {
        if (d.size() == 0) {
            const auto t1 = std::chrono::steady_clock::now();
            readMatrix(weights, d);
            readSince(t1);
        }
        return std::move(d);
    };
    result.closed_ = closeDistances(std::move(input), options, control, &result.plan_);
    return result;
}

}  // namespace velorn
