#include "search/floyd_warshall.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "search/graph_rules.h"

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

void* alignedAlloc(size_t bytes)
{
    void* p = std::aligned_alloc(64, (bytes + 63) / 64 * 64);
    if (!p) throw std::bad_alloc();
    return p;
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
    if (control) control->total = nb;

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
        if (control) control->done = kb + 1;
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
        m.data_.reset(alignedAlloc(ld * ld * sizeof(T)));
        T* D = static_cast<T*>(m.data_.get());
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

    template <typename T>
    static void row(const ClosedMatrix& m, int32_t i, int32_t* out)
    {
        const T* src = static_cast<const T*>(m.data_.get()) + static_cast<size_t>(i) * m.ld_;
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
    case Lanes::I32:
    case Lanes::Auto: ClosedMatrixAccess::row<int32_t>(*this, i, out); return;
    }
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

int64_t distanceBound(const int32_t* d, int32_t n)
{
    // Dijkstra on the dense matrix from one vertex of each connected part.
    // Every vertex is settled once at the cost of three passes over n
    // values (find the least key, its index, relax its row): O(n^2) in
    // loops the compiler vectorises. Keys fit int32: below n * kNoPath.
    constexpr int32_t kOpen = INT32_MAX;
    const size_t sn = static_cast<size_t>(n);
    std::vector<int32_t> key(sn, kOpen);  // tentative distance; kOpen once settled or not reached
    std::vector<int32_t> closed(sn, 0);   // -1 once settled
    int64_t bound = 0;
    for (size_t root = 0; root < sn; ++root) {
        if (closed[root]) continue;
        key[root] = 0;
        int32_t eccentricity = 0;
        for (;;) {
            int32_t least = kOpen;
            for (size_t v = 0; v < sn; ++v) least = std::min(least, key[v]);
            if (least == kOpen) break;
            const size_t u = static_cast<size_t>(std::find(key.begin(), key.end(), least) - key.begin());
            key[u] = kOpen;
            closed[u] = -1;
            eccentricity = std::max(eccentricity, least);
            const int32_t* row = d + u * sn;
            for (size_t v = 0; v < sn; ++v) {
                // Wrapping sum: a row value from kNoPath on may be near
                // INT32_MAX, and its candidate is masked off below anyway.
                const int32_t cand = static_cast<int32_t>(static_cast<uint32_t>(least) + static_cast<uint32_t>(row[v]));
                const bool better = (row[v] < kNoPath) & (closed[v] == 0) & (cand < key[v]);
                key[v] = better ? cand : key[v];
            }
        }
        bound = std::max<int64_t>(bound, 2 * static_cast<int64_t>(eccentricity));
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
    case Lanes::Auto: break;
    }
    return ClosedMatrixAccess::closeWith<int32_t>(std::move(d), n, kNoPath, Lanes::I32, isa, threads,
                                                  control);
}

ClosedMatrix closeDistances(BigArray<int32_t>&& d, int32_t n, SearchControl* control)
{
    const int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    Lanes lanes = Lanes::I32;
    if (isSymmetric(d.data(), n)) {
        const int64_t bound = distanceBound(d.data(), n);
        lanes = bound < 127 ? Lanes::U8 : bound < 32767 ? Lanes::U16 : Lanes::I32;
    }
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
