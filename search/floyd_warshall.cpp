#include "search/floyd_warshall.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <limits>
#include <numeric>
#include <optional>
#include <thread>
#include <vector>

#include "search/graph_rules.h"
#include "search/row_kernels.h"
#include "search/sparse_paths.h"

namespace velorn {

#pragma GCC push_options
#pragma GCC target("avx512f,avx512bw,avx512vl,avx512dq")
namespace avx512 {
constexpr int kVectorBytes = 64, kTileRows = 4, kTileVectors = 4;
#include "search/floyd_kernels-inl.h"
}  // namespace avx512
#pragma GCC pop_options

#pragma GCC push_options
#pragma GCC target("avx2")
namespace avx2 {
constexpr int kVectorBytes = 32, kTileRows = 2, kTileVectors = 4;
#include "search/floyd_kernels-inl.h"
}  // namespace avx2
#pragma GCC pop_options

namespace plain {
constexpr int kVectorBytes = 16, kTileRows = 2, kTileVectors = 4;
#include "search/floyd_kernels-inl.h"
}  // namespace plain

namespace {

// 256 bytes a block row: one register tile wide with 64-byte vectors, and
// a block of 64 (32-bit), 128 (16-bit) or 256 (8-bit) lanes squared stays
// within 16 .. 64 KiB, so the three blocks of a product sit in L2.
constexpr size_t kBlockRowBytes = 256;

// Cost model of the algorithm choice: seconds on both cores of a 2-core
// AVX-512 machine, fitted to random graphs of 2000 and 4000 vertices with
// 4 to 256 edges a vertex, light and heavy weights. Floyd-Warshall costs
// a constant per pivot and pair of the padded matrix, by lane width. The
// searches cost per pair of vertices a constant plus one per edge of a
// vertex: reusing rows makes them far cheaper than a search each over
// every edge, but the more edges, the more rows are read back. Estimates
// err towards the searches' side (more reuse on road-like graphs).
constexpr double kFloydSeconds8 = 1.2e-11, kFloydSeconds16 = 2.5e-11, kFloydSeconds32 = 3.8e-11;
constexpr double kPairSeconds = 1.8e-8, kPairEdgeSeconds = 1.2e-9;

constexpr int kLandmarks = 12;

template <typename T>
struct KernelSet {
    void (*product)(T*, size_t, const T*, size_t, const T*, size_t, int);
    void (*close)(T*, size_t, int);
};

template <typename T>
KernelSet<T> kernelsFor(Isa isa)
{
    switch (isa) {
    case Isa::Avx512: return {&avx512::Kernels<T>::product, &avx512::Kernels<T>::close};
    case Isa::Avx2: return {&avx2::Kernels<T>::product, &avx2::Kernels<T>::close};
    case Isa::Plain: break;
    }
    return {&plain::Kernels<T>::product, &plain::Kernels<T>::close};
}

// Runs body(index) for every index below count on `threads` threads.
template <typename Body>
void parallelFor(size_t count, int threads, const Body& body)
{
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t k; (k = next.fetch_add(1, std::memory_order_relaxed)) < count;) body(k);
    };
    const int extra = static_cast<int>(std::min<size_t>(static_cast<size_t>(std::max(threads, 1)), count)) - 1;
    std::vector<std::jthread> helpers;
    for (int t = 0; t < extra; ++t) helpers.emplace_back(work);
    work();
}

template <typename T>
void blockedClosure(T* D, size_t ld, int bs, KernelSet<T> k, int threads, SearchControl* control)
{
    const int nb = static_cast<int>(ld / static_cast<size_t>(bs));
    auto blk = [&](int i, int j) { return D + static_cast<size_t>(i) * bs * ld + static_cast<size_t>(j) * bs; };
    std::vector<std::pair<int, int>> pairs;
    // Progress in pivots, the padding's included: every block of pivots
    // costs the same.
    if (control) {
        control->done = 0;
        control->total = static_cast<int64_t>(ld);
    }

    for (int kb = 0; kb < nb; ++kb) {
        checkCancel(control);
        k.close(blk(kb, kb), ld, bs);
        // Panels: the row and the column through the diagonal block. A
        // panel block is both the target and an operand, so it is copied
        // first; products must not overlap.
        parallelFor(static_cast<size_t>(2 * nb), threads, [&](size_t p) {
            const int other = static_cast<int>(p) % nb;
            if (other == kb) return;
            std::vector<T> copy(static_cast<size_t>(bs) * bs);
            const bool row = static_cast<int>(p) < nb;
            T* target = row ? blk(kb, other) : blk(other, kb);
            for (int r = 0; r < bs; ++r)
                std::copy_n(target + static_cast<size_t>(r) * ld, bs, &copy[static_cast<size_t>(r) * bs]);
            if (row)
                k.product(target, ld, blk(kb, kb), ld, copy.data(), static_cast<size_t>(bs), bs);
            else
                k.product(target, ld, copy.data(), static_cast<size_t>(bs), blk(kb, kb), ld, bs);
        });
        pairs.clear();
        for (int i = 0; i < nb; ++i)
            for (int j = 0; j < nb; ++j)
                if (i != kb && j != kb) pairs.emplace_back(i, j);
        parallelFor(pairs.size(), threads, [&](size_t p) {
            const auto [i, j] = pairs[p];
            k.product(blk(i, j), ld, blk(i, kb), ld, blk(kb, j), ld, bs);
        });
        if (control) control->done = static_cast<int64_t>(kb + 1) * bs;
    }
}

}  // namespace

struct ClosedMatrixAccess {
    template <typename T>
    static ClosedMatrix closeWith(BigArray<int32_t>&& d, int32_t n, T cap, Lanes lanes, Isa isa, int threads,
                                  SearchControl* control)
    {
        const int bs = static_cast<int>(kBlockRowBytes / sizeof(T));
        const size_t ld = (static_cast<size_t>(n) + bs - 1) / bs * bs;
        ClosedMatrix m;
        m.n_ = n;
        m.ld_ = ld;
        m.lanes_ = lanes;
        m.cap_ = cap;
        m.data_ = BigArray<std::byte>(ld * ld * sizeof(T));
        T* D = reinterpret_cast<T*>(m.data_.data());
        // Padding vertices are isolated: no path to or from them.
        for (size_t i = 0; i < ld; ++i) {
            T* row = D + i * ld;
            size_t j = 0;
            if (i < static_cast<size_t>(n)) {
                const int32_t* src = d.data() + i * static_cast<size_t>(n);
                for (; j < static_cast<size_t>(n); ++j) row[j] = static_cast<T>(std::min<int32_t>(src[j], cap));
            }
            std::fill(row + j, row + ld, cap);
            if (i >= static_cast<size_t>(n)) row[i] = 0;
        }
        d.reset();
        blockedClosure(D, ld, bs, kernelsFor<T>(isa), threads, control);
        return m;
    }

    // Results of the per-vertex searches, each distance capped at `cap`
    // (kept as kNoPath when read back).
    template <typename T>
    struct LaneRows final : DistanceRows {
        T* D;
        size_t n;
        T cap;
        void store(int32_t s, const int32_t* dist) override
        {
            T* row = D + static_cast<size_t>(s) * n;
            for (size_t j = 0; j < n; ++j) row[j] = static_cast<T>(std::min<int32_t>(dist[j], cap));
        }
        Isa isa;
        void relaxThrough(int32_t u, int32_t through, int32_t* dist) const override
        {
            relaxThroughRow(D + static_cast<size_t>(u) * n, cap, n, through, dist, isa);
        }
    };

    template <typename T>
    static ClosedMatrix perVertex(const Adjacency& g, const std::vector<int32_t>& order, T cap, Lanes lanes,
                                  Isa isa, int threads, SearchControl* control)
    {
        const size_t n = static_cast<size_t>(g.n);
        ClosedMatrix m = perVertexShape(g.n, lanes, cap, n * n * sizeof(T));
        LaneRows<T> rows;
        rows.D = reinterpret_cast<T*>(m.data_.data());
        rows.n = n;
        rows.cap = cap;
        rows.isa = isa;
        searchFromEachVertex(g, order, threads, control, rows);
        return m;
    }

    // 17 bits: the halves in n x n 16-bit lanes, then the parities, each
    // row in whole 64-bit words so that threads never share a word.
    static size_t parityWords(size_t n) { return (n + 63) / 64; }
    static size_t halvesBytes(size_t n) { return (n * n * 2 + 63) / 64 * 64; }

    struct Rows17 final : DistanceRows {
        uint16_t* halves;
        uint64_t* parity;
        size_t n, words;
        void store(int32_t s, const int32_t* dist) override
        {
            storeRow17(dist, n, halves + static_cast<size_t>(s) * n, parity + static_cast<size_t>(s) * words, isa);
        }
        Isa isa;
        // kNoPath reads back as itself, and through + kNoPath lowers
        // nothing.
        void relaxThrough(int32_t u, int32_t through, int32_t* dist) const override
        {
            relaxThroughRow17(halves + static_cast<size_t>(u) * n, parity + static_cast<size_t>(u) * words, n, through,
                              dist, isa);
        }
    };

    static ClosedMatrix perVertex17(const Adjacency& g, const std::vector<int32_t>& order, Isa isa, int threads,
                                    SearchControl* control)
    {
        const size_t n = static_cast<size_t>(g.n), words = parityWords(n);
        ClosedMatrix m = perVertexShape(g.n, Lanes::U17, kNoPath, halvesBytes(n) + n * words * 8);
        Rows17 rows;
        rows.halves = reinterpret_cast<uint16_t*>(m.data_.data());
        rows.parity = reinterpret_cast<uint64_t*>(reinterpret_cast<char*>(m.data_.data()) + halvesBytes(n));
        rows.n = n;
        rows.words = words;
        rows.isa = isa;
        searchFromEachVertex(g, order, threads, control, rows);
        return m;
    }

    static ClosedMatrix perVertexShape(int32_t n, Lanes lanes, int32_t cap, size_t bytes)
    {
        ClosedMatrix m;
        m.n_ = n;
        m.ld_ = static_cast<size_t>(n);
        m.algorithm_ = Algorithm::PerVertex;
        m.lanes_ = lanes;
        m.cap_ = cap;
        m.data_ = BigArray<std::byte>(bytes);
        return m;
    }

    static void row17(const ClosedMatrix& m, int32_t i, int32_t* out)
    {
        const size_t n = static_cast<size_t>(m.n_), words = parityWords(n);
        const auto* halves = reinterpret_cast<const uint16_t*>(m.data_.data()) + static_cast<size_t>(i) * n;
        const auto* bits = reinterpret_cast<const uint64_t*>(m.data_.data() + halvesBytes(n)) + static_cast<size_t>(i) * words;
        loadRow17(halves, bits, n, out, bestIsa());
    }

    template <typename T>
    static void row(const ClosedMatrix& m, int32_t i, int32_t* out)
    {
        const T* src = reinterpret_cast<const T*>(m.data_.data()) + static_cast<size_t>(i) * m.ld_;
        const T cap = static_cast<T>(m.cap_);
        for (int32_t j = 0; j < m.n_; ++j) out[j] = src[j] >= cap ? kNoPath : static_cast<int32_t>(src[j]);
    }
};

void ClosedMatrix::row(int32_t i, int32_t* out) const
{
    assert(i >= 0 && i < n_);
    switch (lanes_) {
    case Lanes::U8: ClosedMatrixAccess::row<uint8_t>(*this, i, out); return;
    case Lanes::U16: ClosedMatrixAccess::row<uint16_t>(*this, i, out); return;
    case Lanes::U17: ClosedMatrixAccess::row17(*this, i, out); return;
    case Lanes::I32:
    case Lanes::Auto: ClosedMatrixAccess::row<int32_t>(*this, i, out); return;
    }
}

int ClosedMatrix::laneBits() const
{
    switch (lanes_) {
    case Lanes::U8: return 8;
    case Lanes::U16: return 16;
    case Lanes::U17: return 17;
    case Lanes::I32:
    case Lanes::Auto: break;
    }
    return 32;
}

namespace {

bool isSymmetric(const int32_t* d, int32_t n)
{
    // In 64 x 64 tiles, so the transposed reads stay in cache.
    constexpr int32_t kTile = 64;
    const size_t sn = static_cast<size_t>(n);
    for (int32_t i0 = 0; i0 < n; i0 += kTile)
        for (int32_t j0 = 0; j0 <= i0; j0 += kTile)
            for (int32_t i = i0; i < std::min(n, i0 + kTile); ++i)
                for (int32_t j = j0; j < std::min(i, j0 + kTile); ++j)
                    if (d[static_cast<size_t>(i) * sn + j] != d[static_cast<size_t>(j) * sn + i]) return false;
    return true;
}

}  // namespace

namespace {

constexpr int32_t kOpen = INT32_MAX;

// Dijkstra on the dense matrix from root over the vertices not yet closed,
// calling settle(u, distance) as each is settled. Every vertex costs three
// passes over n values (find the least key, its index, relax its row):
// O(n^2) in loops the compiler vectorises. Keys fit int32: below
// n * kNoPath. Leaves key all kOpen and the settled vertices closed (-1).
template <typename Settle>
void denseSearch(const int32_t* d, size_t sn, size_t root, std::vector<int32_t>& key, std::vector<int32_t>& closed,
                 const Settle& settle)
{
    key[root] = 0;
    for (;;) {
        int32_t least = kOpen;
        for (size_t v = 0; v < sn; ++v) least = std::min(least, key[v]);
        if (least == kOpen) break;
        const size_t u = static_cast<size_t>(std::find(key.begin(), key.end(), least) - key.begin());
        key[u] = kOpen;
        closed[u] = -1;
        settle(u, least);
        const int32_t* row = d + u * sn;
        for (size_t v = 0; v < sn; ++v) {
            // Wrapping sum: a row value from kNoPath on may be near
            // INT32_MAX, and its candidate is masked off below anyway.
            const int32_t cand = static_cast<int32_t>(static_cast<uint32_t>(least) + static_cast<uint32_t>(row[v]));
            const bool better = (row[v] < kNoPath) & (closed[v] == 0) & (cand < key[v]);
            key[v] = better ? cand : key[v];
        }
    }
}

}  // namespace

int64_t distanceBound(const int32_t* d, int32_t n)
{
    // From one vertex of each connected part.
    const size_t sn = static_cast<size_t>(n);
    std::vector<int32_t> key(sn, kOpen);  // tentative distance; kOpen once settled or not reached
    std::vector<int32_t> closed(sn, 0);   // -1 once settled
    int64_t bound = 0;
    for (size_t root = 0; root < sn; ++root) {
        if (closed[root]) continue;
        int32_t eccentricity = 0;
        denseSearch(d, sn, root, key, closed, [&](size_t, int32_t dist) { eccentricity = std::max(eccentricity, dist); });
        bound = std::max<int64_t>(bound, 2 * static_cast<int64_t>(eccentricity));
    }
    return bound;
}

int64_t landmarkBound(const int32_t* d, int32_t n, int landmarks, int threads)
{
    const size_t sn = static_cast<size_t>(n), count = static_cast<size_t>(std::max(1, landmarks));
    std::vector<std::vector<int32_t>> from(count, std::vector<int32_t>(sn));
    std::atomic<bool> connected{true};
    parallelFor(count, threads, [&](size_t k) {
        std::vector<int32_t> key(sn, kOpen), closed(sn, 0);
        size_t reached = 0;
        denseSearch(d, sn, k * sn / count, key, closed, [&](size_t u, int32_t dist) {
            from[k][u] = dist;
            ++reached;
        });
        if (reached != sn) connected = false;
    });
    if (!connected) return std::numeric_limits<int64_t>::max();
    // Distances stay below n * kNoPath < 2^30, their sums within int32.
    int64_t bound = 0;
    std::vector<int32_t> least(sn);
    for (size_t a = 0; a + 1 < sn; ++a) {
        std::fill(least.begin() + static_cast<std::ptrdiff_t>(a) + 1, least.end(), kOpen);
        for (size_t k = 0; k < count; ++k) {
            const int32_t toA = from[k][a];
            const int32_t* f = from[k].data();
            for (size_t b = a + 1; b < sn; ++b) least[b] = std::min(least[b], toA + f[b]);
        }
        bound = std::max<int64_t>(bound, *std::max_element(least.begin() + static_cast<std::ptrdiff_t>(a) + 1, least.end()));
    }
    return bound;
}

ClosedMatrix closeDistancesWith(BigArray<int32_t>&& d, int32_t n, Lanes lanes, Isa isa,
                                int threads, SearchControl* control)
{
    assert(n >= 0 && d.size() == static_cast<size_t>(n) * n);
    switch (lanes) {
    case Lanes::U8:
        return ClosedMatrixAccess::closeWith<uint8_t>(std::move(d), n, 127, lanes, isa, threads, control);
    case Lanes::U16:
        return ClosedMatrixAccess::closeWith<uint16_t>(std::move(d), n, 32767, lanes, isa, threads,
                                                       control);
    case Lanes::I32:
    case Lanes::U17:
    case Lanes::Auto: break;
    }
    return ClosedMatrixAccess::closeWith<int32_t>(std::move(d), n, kNoPath, Lanes::I32, isa, threads,
                                                  control);
}

namespace {

ClosedMatrix closePerVertex(const Adjacency& g, bool symmetric, Lanes lanes, Isa isa, int threads,
                            SearchControl* control)
{
    std::vector<int32_t> order;
    if (symmetric) {
        order = splittingOrder(g);
    } else {
        order.resize(static_cast<size_t>(g.n));
        std::iota(order.begin(), order.end(), 0);
    }
    using A = ClosedMatrixAccess;
    switch (lanes) {
    case Lanes::U8: return A::perVertex<uint8_t>(g, order, 255, lanes, isa, threads, control);
    case Lanes::U16: return A::perVertex<uint16_t>(g, order, 65535, lanes, isa, threads, control);
    case Lanes::I32: return A::perVertex<int32_t>(g, order, kNoPath, lanes, isa, threads, control);
    case Lanes::U17:
    case Lanes::Auto: break;
    }
    return A::perVertex17(g, order, isa, threads, control);
}

// The narrowest lanes of the per-vertex results: a distance equal to the
// lane's cap would read as "no path".
Lanes perVertexLanes(const Adjacency& g, bool symmetric)
{
    if (!symmetric) return Lanes::U17;
    const int64_t bound = distanceBound(g);
    return bound < 255 ? Lanes::U8 : bound < 65535 ? Lanes::U16 : Lanes::U17;
}

int hardwareThreads() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

Lanes floydLanes(const int32_t* d, int32_t n, bool symmetric)
{
    if (!symmetric) return Lanes::I32;
    int64_t bound = distanceBound(d, n);
    // Below twice a cap (an eccentricity below it), landmarks often prove
    // the narrower lanes (wide graph of 4000 vertices: 112 against 152,
    // so 8-bit lanes: 2.30 s against 2.49 s in all, the landmarks taking
    // most of the saving back). They cost O(n^2) each, Floyd-Warshall
    // O(n^3): below 2000 vertices they do not pay.
    const auto near = [&](int64_t cap) { return bound >= cap && bound < 2 * cap; };
    if (n >= 2000 && (near(127) || near(32767)))
        bound = std::min(bound, landmarkBound(d, n, kLandmarks, hardwareThreads()));
    return bound < 127 ? Lanes::U8 : bound < 32767 ? Lanes::U16 : Lanes::I32;
}

std::atomic<Algorithm> forcedAlgorithm{Algorithm::Auto};

}  // namespace

ClosedMatrix closeDistancesPerVertex(BigArray<int32_t>&& d, int32_t n, Lanes lanes, Isa isa, int threads,
                                     SearchControl* control)
{
    assert(n >= 0 && d.size() == static_cast<size_t>(n) * n);
    const Adjacency g = adjacencyOf(d.data(), n);
    d.reset();
    const bool symmetric = isSymmetric(g);
    if (lanes == Lanes::Auto) lanes = perVertexLanes(g, symmetric);
    return closePerVertex(g, symmetric, lanes, isa, threads, control);
}

void forceAlgorithm(Algorithm algorithm) { forcedAlgorithm = algorithm; }

namespace {

double floydSeconds(int32_t n, Lanes lanes)
{
    double perPivotPair = kFloydSeconds32;
    size_t block = 64;
    switch (lanes) {
    case Lanes::U8: perPivotPair = kFloydSeconds8; block = 256; break;
    case Lanes::U16: perPivotPair = kFloydSeconds16; block = 128; break;
    case Lanes::I32:
    case Lanes::U17:
    case Lanes::Auto: break;
    }
    const double ld = static_cast<double>((static_cast<size_t>(n) + block - 1) / block * block);
    return ld * ld * ld * perPivotPair;
}

double perVertexSeconds(int32_t n, size_t edges)
{
    const double sn = static_cast<double>(n);
    return sn * (sn * kPairSeconds + static_cast<double>(edges) * kPairEdgeSeconds);
}

// The most edges for which the searches can still beat Floyd-Warshall in
// the widest lanes.
size_t edgeLimit(int32_t n)
{
    const double sn = std::max(1.0, static_cast<double>(n));
    const double edges = (floydSeconds(n, Lanes::I32) / sn - sn * kPairSeconds) / kPairEdgeSeconds;
    return edges <= 0 ? 0 : static_cast<size_t>(std::min(edges, 1e12));
}

}  // namespace

Algorithm cheaperAlgorithm(int32_t n, size_t edges, Lanes lanes)
{
    return perVertexSeconds(n, edges) < floydSeconds(n, lanes) ? Algorithm::PerVertex : Algorithm::FloydWarshall;
}

ClosedMatrix closeDistances(BigArray<int32_t>&& d, int32_t n, SearchControl* control)
{
    const int threads = hardwareThreads();
    const Algorithm forced = forcedAlgorithm.load();
    // The edges are gathered once, while they may pay; the bound of the
    // matrix (a pass over n values per vertex) only where the lanes of
    // Floyd-Warshall decide.
    std::optional<Adjacency> g;
    if (forced != Algorithm::FloydWarshall)
        g = adjacencyOf(d.data(), n, forced == Algorithm::PerVertex ? std::numeric_limits<uint32_t>::max() : edgeLimit(n));
    if (g) {
        const bool symmetric = isSymmetric(*g);
        const size_t edges = g->edges.size();
        Lanes lanes = Lanes::Auto;
        bool perVertex = forced == Algorithm::PerVertex || cheaperAlgorithm(n, edges, Lanes::U8) == Algorithm::PerVertex;
        if (!perVertex) {
            lanes = floydLanes(d.data(), n, symmetric);
            perVertex = cheaperAlgorithm(n, edges, lanes) == Algorithm::PerVertex;
        }
        if (perVertex) {
            d.reset();
            return closePerVertex(*g, symmetric, perVertexLanes(*g, symmetric), bestIsa(), threads, control);
        }
        g.reset();
        return closeDistancesWith(std::move(d), n, lanes, bestIsa(), threads, control);
    }
    const Lanes lanes = floydLanes(d.data(), n, isSymmetric(d.data(), n));
    return closeDistancesWith(std::move(d), n, lanes, bestIsa(), threads, control);
}

namespace {

BigArray<int32_t> copyOf(const int32_t* d, int32_t n)
{
    BigArray<int32_t> copy(static_cast<size_t>(n) * n);
    std::copy_n(d, copy.size(), copy.data());
    return copy;
}

void copyRows(const ClosedMatrix& m, int32_t* d)
{
    for (int32_t i = 0; i < m.size(); ++i) m.row(i, d + static_cast<size_t>(i) * m.size());
}

}  // namespace

void floydWarshallWith(int32_t* d, int32_t n, Lanes lanes, Isa isa, int threads, SearchControl* control)
{
    copyRows(closeDistancesWith(copyOf(d, n), n, lanes, isa,
                                threads, control),
             d);
}

void floydWarshall(int32_t* d, int32_t n, SearchControl* control)
{
    copyRows(closeDistances(copyOf(d, n), n, control), d);
}

}  // namespace velorn
