#include "search/floyd_warshall.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/graph_rules.h"
#include "base/isa_dispatch.h"
#include "base/parallel_for.h"
#include "base/thread_time.h"
#include "search/lanes.h"

namespace velorn {

VELORN_BEGIN_AVX512
namespace avx512 {
constexpr int kVectorBytes = 64, kTileRows = 4, kTileVectors = 4;
#include "search/floyd_kernels-inl.h"
}  // namespace avx512
VELORN_END_TARGET

VELORN_BEGIN_AVX2
namespace avx2 {
constexpr int kVectorBytes = 32, kTileRows = 2, kTileVectors = 4;
#include "search/floyd_kernels-inl.h"
}  // namespace avx2
VELORN_END_TARGET

namespace plain {
constexpr int kVectorBytes = 16, kTileRows = 2, kTileVectors = 4;
#include "search/floyd_kernels-inl.h"
}  // namespace plain

namespace {

// 256 bytes a block row: one register tile wide with 64-byte vectors, and
// a block of 64 (32-bit), 128 (16-bit) or 256 (8-bit) lanes squared stays
// within 16 .. 64 KiB, so the three blocks of a product sit in L2, and a
// 16 KiB or 32 KiB operand in the first-level cache once rows are padded
// (see floydShape).
constexpr size_t kBlockRowBytes = 256;
constexpr size_t kCacheLine = 64;

template <typename T>
struct KernelSet {
    void (*product)(T*, size_t, const T*, size_t, const T*, size_t, int);
    void (*close)(T*, size_t, int);
};

template <typename T>
KernelSet<T> kernelsFor(Isa isa)
{
    return pickIsa(isa, KernelSet<T>{&avx512::Kernels<T>::product, &avx512::Kernels<T>::close},
                   KernelSet<T>{&avx2::Kernels<T>::product, &avx2::Kernels<T>::close},
                   KernelSet<T>{&plain::Kernels<T>::product, &plain::Kernels<T>::close});
}

}  // namespace

struct FloydWarshallRun::Impl {
    virtual ~Impl() = default;
    virtual double predict() = 0;
    virtual void close(SearchControl* control) = 0;
    ClosedMatrix m;
};

namespace {

template <typename T>
struct Blocked final : FloydWarshallRun::Impl {
    Blocked(int32_t n, Lanes lanes, bool symmetric, Isa isa, int threadCount)
        : k(kernelsFor<T>(isa)), threads(std::max(threadCount, 1)), symmetric(symmetric)
    {
        const FloydShape shape = floydShape(n, lanes);
        side = shape.side();
        ld = shape.stride;
        bs = shape.block;
        nb = shape.blocks;
        m = ClosedMatrix(n, side, ld, Algorithm::FloydWarshall, lanes, static_cast<T>(floydCap(lanes)));
        D = m.lanes<T>();
    }

    Blocked(BigArray<int32_t>&& d, int32_t n, Lanes lanes, bool symmetric, Isa isa, int threadCount)
        : Blocked(n, lanes, symmetric, isa, threadCount)
    {
        const T cap = static_cast<T>(floydCap(lanes));
        // Padding vertices are isolated: no path to or from them.
        for (size_t i = 0; i < side; ++i) {
            T* row = D + i * ld;
            size_t j = 0;
            if (i < static_cast<size_t>(n)) {
                const int32_t* src = d.data() + i * static_cast<size_t>(n);
                for (; j < static_cast<size_t>(n); ++j) row[j] = static_cast<T>(std::min<int32_t>(src[j], cap));
            }
            std::fill(row + j, row + side, cap);
            if (i >= static_cast<size_t>(n)) row[i] = 0;
            // The weights go as the lanes fill: at 9999 vertices both whole
            // would be 500 MB on top of the tables.
            if (i % 64 == 63 && i < static_cast<size_t>(n)) d.releaseFront((i + 1) * static_cast<size_t>(n));
        }
        d.reset();
    }

    // The same lanes from the edge lists: no n^2 matrix of weights read or
    // kept on the way.
    Blocked(const Adjacency& g, Lanes lanes, bool symmetric, Isa isa, int threadCount)
        : Blocked(g.n, lanes, symmetric, isa, threadCount)
    {
        const T cap = static_cast<T>(floydCap(lanes));
        // On every thread, a block row each: the plan sets these lanes up
        // before it knows whether they will be used.
        parallelFor(static_cast<size_t>(nb), threads, [&](size_t blockRow) {
            for (size_t i = blockRow * static_cast<size_t>(bs); i < (blockRow + 1) * static_cast<size_t>(bs); ++i) {
                T* row = D + i * ld;
                std::fill(row, row + side, cap);
                row[i] = 0;
                if (i >= static_cast<size_t>(g.n)) continue;
                for (uint32_t e = g.first[i]; e < g.first[i + 1]; ++e) {
                    const Adjacency::Edge edge = g.edges[e];
                    row[edge.to] = std::min(row[edge.to], static_cast<T>(std::min<int32_t>(edge.weight, cap)));
                }
            }
        });
    }

    T* blk(int i, int j) const { return D + static_cast<size_t>(i) * bs * ld + static_cast<size_t>(j) * bs; }

    // dst = src transposed, both bs x bs blocks of the matrix, in square
    // tiles of 64-bit words (8 x 8 bytes, 4 x 4 16-bit or 2 x 2 32-bit
    // lanes): each stage swaps the off-diagonal halves of ever larger
    // sub-tiles with shifts and masks, so a tile costs a few operations a
    // word instead of one load and one store a lane.
    void transpose(T* dst, const T* src) const
    {
        constexpr int kWide = 8 / static_cast<int>(sizeof(T));
        for (int r0 = 0; r0 < bs; r0 += kWide)
            for (int c0 = 0; c0 < bs; c0 += kWide) {
                uint64_t x[kWide];
                for (int r = 0; r < kWide; ++r) std::memcpy(&x[r], src + static_cast<size_t>(r0 + r) * ld + c0, 8);
                for (int step = 1; step < kWide; step *= 2) {
                    const int shift = 8 * static_cast<int>(sizeof(T)) * step;
                    uint64_t mask = 0;  // the lanes whose index has bit `step` clear
                    for (int lane = 0; lane < kWide; ++lane)
                        if (!(lane & step)) mask |= ((uint64_t{1} << (8 * sizeof(T))) - 1) << (8 * sizeof(T) * lane);
                    for (int r = 0; r < kWide; ++r) {
                        if (r & step) continue;
                        const uint64_t a = x[r], b = x[r + step];
                        x[r] = (a & mask) | ((b & mask) << shift);
                        x[r + step] = ((a >> shift) & mask) | (b & ~mask);
                    }
                }
                for (int c = 0; c < kWide; ++c) std::memcpy(dst + static_cast<size_t>(c0 + c) * ld + r0, &x[c], 8);
            }
    }

    // The diagonal block of pivot block kb, then the row and the column
    // through it. A panel block is both the target and an operand, so it
    // is copied first; products must not overlap. Returns the threads'
    // CPU seconds; *closeSeconds receives the diagonal block's, and
    // *rowSeconds the row's transposes' when symmetric.
    //
    // Symmetric: only the blocks on and below the diagonal are kept up to
    // date, and the matrix stays symmetric after every pivot. So the
    // column's blocks above the diagonal are first taken from the row,
    // transposed; the column is then closed, and the row is the column
    // transposed, which costs a copy instead of a product.
    double panels(int kb, double* closeSeconds = nullptr, double* rowSeconds = nullptr)
    {
        std::atomic<double> seconds{0};
        if (symmetric) {
            parallelFor(static_cast<size_t>(kb), threads, [&](size_t i) {
                const double s0 = threadSeconds();
                transpose(blk(static_cast<int>(i), kb), blk(kb, static_cast<int>(i)));
                seconds += threadSeconds() - s0;
            });
        }
        const double c0 = threadSeconds();
        k.close(blk(kb, kb), ld, bs);
        const double closed = threadSeconds() - c0;
        seconds += closed;
        if (closeSeconds) *closeSeconds = closed;
        const int kinds = symmetric ? 1 : 2;
        parallelFor(static_cast<size_t>(kinds * nb), threads, [&](size_t p) {
            const int other = static_cast<int>(p) % nb;
            if (other == kb) return;
            const double s0 = threadSeconds();
            std::vector<T> copy(static_cast<size_t>(bs) * bs);
            const bool row = kinds == 2 && static_cast<int>(p) < nb;
            T* target = row ? blk(kb, other) : blk(other, kb);
            for (int r = 0; r < bs; ++r)
                std::copy_n(target + static_cast<size_t>(r) * ld, bs, &copy[static_cast<size_t>(r) * bs]);
            if (row)
                k.product(target, ld, blk(kb, kb), ld, copy.data(), static_cast<size_t>(bs), bs);
            else
                k.product(target, ld, copy.data(), static_cast<size_t>(bs), blk(kb, kb), ld, bs);
            seconds += threadSeconds() - s0;
        });
        if (symmetric) {
            std::atomic<double> row{0};
            parallelFor(static_cast<size_t>(nb), threads, [&](size_t j) {
                if (static_cast<int>(j) == kb) return;
                const double s0 = threadSeconds();
                transpose(blk(kb, static_cast<int>(j)), blk(static_cast<int>(j), kb));
                row += threadSeconds() - s0;
            });
            seconds += row;
            if (rowSeconds) *rowSeconds = row;
        }
        return seconds;
    }

    // The blocks a pivot block's products update: all but its row and
    // column, only those on and below the diagonal when symmetric.
    void targets(int kb)
    {
        pairs.clear();
        for (int i = 0; i < nb; ++i)
            for (int j = 0; j <= (symmetric ? i : nb - 1); ++j)
                if (i != kb && j != kb) pairs.emplace_back(i, j);
    }

    // Returns the threads' CPU seconds, each timed once: a product of 64
    // 32-bit lanes takes a few microseconds, not much above the clock's
    // own cost.
    double products(int kb)
    {
        targets(kb);
        std::atomic<size_t> next{0};
        std::atomic<double> seconds{0};
        parallelFor(std::min(static_cast<size_t>(threads), pairs.size()), threads, [&](size_t) {
            const double s0 = threadSeconds();
            for (size_t p; (p = next.fetch_add(1, std::memory_order_relaxed)) < pairs.size();) {
                const auto [i, j] = pairs[p];
                k.product(blk(i, j), ld, blk(i, kb), ld, blk(kb, j), ld, bs);
            }
            seconds += threadSeconds() - s0;
        });
        return seconds;
    }

    // Pivot block 0 in full, timed on every thread: run() goes on from
    // pivot block 1, so what the prediction costs is not spent twice when
    // the closure runs.
    //
    // Every pivot block costs what the first did, but for two things the
    // first lacks: the diagonal block is closed on one thread while the
    // others wait, and when symmetric, pivot block kb first takes kb
    // blocks of its column from its row, then the mirror at the end takes
    // nb (nb - 1) / 2, each a transpose as the first block's row took
    // nb - 1 of. Uncounted, the rest of the closure took 1.20 to 1.24 x
    // the prediction (2000 vertices, 16-bit lanes, warm runs) and 1.08 to
    // 1.10 x at 4000; counted, 1.01 to 1.10 x and 0.98 to 1.07 x.
    double predict() override
    {
        if (first > 0 || nb == 0) return predicted;
        double closeSeconds = 0, rowSeconds = 0;
        const double panelSeconds = panels(0, &closeSeconds, &rowSeconds);
        const double productSeconds = products(0);
        first = 1;
        const double transposes = symmetric ? rowSeconds * nb : 0;  // 2 x (nb (nb - 1) / 2) / (nb - 1)
        predicted = (nb - 1) * closeSeconds +
                    ((nb - 1) * (panelSeconds - closeSeconds + productSeconds) + transposes) / threads;
        return predicted;
    }

    void close(SearchControl* control) override
    {
        // Progress in pivots, the padding's included: every block of pivots
        // costs the same.
        if (control) {
            control->done = static_cast<int64_t>(first) * bs;
            control->total = static_cast<int64_t>(side);
        }
        for (int kb = first; kb < nb; ++kb) {
            checkCancel(control);
            panels(kb);
            products(kb);
            if (control) control->done = static_cast<int64_t>(kb + 1) * bs;
        }
        // Readers take whole rows: the blocks above the diagonal from
        // those below.
        if (symmetric)
            parallelFor(static_cast<size_t>(nb), threads, [&](size_t i) {
                for (int j = static_cast<int>(i) + 1; j < nb; ++j) transpose(blk(static_cast<int>(i), j), blk(j, static_cast<int>(i)));
            });
    }

    KernelSet<T> k;
    int threads;
    bool symmetric;
    size_t side = 0, ld = 0;
    int bs = 0, nb = 0;
    T* D = nullptr;
    std::vector<std::pair<int, int>> pairs;
    int first = 0;  // the first pivot block close() has still to run
    double predicted = 0;
};

template <typename T>
double hotProductSeconds(Isa isa, int threads)
{
    const int bs = static_cast<int>(kBlockRowBytes / sizeof(T));
    const KernelSet<T> k = kernelsFor<T>(isa);
    std::vector<double> best(static_cast<size_t>(std::max(threads, 1)), 1e30);
    // Each thread its own three blocks, as in the closure; the best of a
    // few rounds.
    parallelFor(best.size(), threads, [&](size_t t) {
        std::vector<T> blocks(3 * static_cast<size_t>(bs) * bs);
        for (size_t j = 0; j < blocks.size(); ++j) blocks[j] = static_cast<T>(j * 7 % 61 + 1);
        T* c = blocks.data();
        const T* a = c + static_cast<size_t>(bs) * bs;
        const T* b = a + static_cast<size_t>(bs) * bs;
        for (int round = 0; round < 3; ++round) {
            const double t0 = threadSeconds();
            k.product(c, static_cast<size_t>(bs), a, static_cast<size_t>(bs), b, static_cast<size_t>(bs), bs);
            best[t] = std::min(best[t], threadSeconds() - t0);
        }
    });
    return *std::max_element(best.begin(), best.end());
}

}  // namespace

double blockProductSeconds(Lanes lanes, Isa isa, int threads)
{
    // Timed once per kind and kept: every all-pairs plan asks, and on a
    // small graph the timing cost more than the search.
    static std::mutex mutex;
    static std::map<std::tuple<Lanes, Isa, int>, double> known;
    const std::lock_guard lock(mutex);
    double& seconds = known[{lanes, isa, threads}];
    if (seconds > 0) return seconds;
    switch (lanes) {
    case Lanes::U8: seconds = hotProductSeconds<uint8_t>(isa, threads); break;
    case Lanes::U16: seconds = hotProductSeconds<uint16_t>(isa, threads); break;
    case Lanes::I32:
    case Lanes::U17:
    case Lanes::Auto: seconds = hotProductSeconds<int32_t>(isa, threads); break;
    }
    return seconds;
}

FloydShape floydShape(int32_t n, Lanes lanes)
{
    FloydShape s;
    s.block = static_cast<int>(kBlockRowBytes / laneBytes(lanes == Lanes::U17 ? Lanes::I32 : lanes));
    s.blocks = static_cast<int>((static_cast<size_t>(std::max(n, 0)) + static_cast<size_t>(s.block) - 1) /
                                static_cast<size_t>(s.block));
    // A cache line past the blocks: rows a multiple of 4 KiB apart fall in
    // the same few sets of the first-level cache, so a product's operand
    // block could not stay there. At 2000 vertices in 16-bit lanes (rows
    // 4 KiB apart unpadded) the closure took 0.034 s, padded 0.022 s; at
    // 4000, 0.19 s and 0.14 s (AVX-512, 2 cores).
    s.stride = s.side() + static_cast<size_t>(kCacheLine) / laneBytes(lanes == Lanes::U17 ? Lanes::I32 : lanes);
    return s;
}

FloydWarshallRun::FloydWarshallRun(BigArray<int32_t>&& d, int32_t n, Lanes lanes, bool symmetric, Isa isa,
                                   int threads)
{
    assert(n >= 0 && d.size() == static_cast<size_t>(n) * n);
    switch (lanes) {
    case Lanes::U8: impl_ = std::make_unique<Blocked<uint8_t>>(std::move(d), n, lanes, symmetric, isa, threads); return;
    case Lanes::U16: impl_ = std::make_unique<Blocked<uint16_t>>(std::move(d), n, lanes, symmetric, isa, threads); return;
    case Lanes::I32:
    case Lanes::U17:
    case Lanes::Auto: break;
    }
    impl_ = std::make_unique<Blocked<int32_t>>(std::move(d), n, Lanes::I32, symmetric, isa, threads);
}

FloydWarshallRun::FloydWarshallRun(const Adjacency& g, Lanes lanes, bool symmetric, Isa isa, int threads)
{
    switch (lanes) {
    case Lanes::U8: impl_ = std::make_unique<Blocked<uint8_t>>(g, lanes, symmetric, isa, threads); return;
    case Lanes::U16: impl_ = std::make_unique<Blocked<uint16_t>>(g, lanes, symmetric, isa, threads); return;
    case Lanes::I32:
    case Lanes::U17:
    case Lanes::Auto: break;
    }
    impl_ = std::make_unique<Blocked<int32_t>>(g, Lanes::I32, symmetric, isa, threads);
}

FloydWarshallRun::~FloydWarshallRun() = default;
FloydWarshallRun::FloydWarshallRun(FloydWarshallRun&&) noexcept = default;
FloydWarshallRun& FloydWarshallRun::operator=(FloydWarshallRun&&) noexcept = default;

double FloydWarshallRun::predictSeconds() { return impl_->predict(); }

BigArray<std::byte> FloydWarshallRun::abandon() { return impl_->m.release(); }

ClosedMatrix FloydWarshallRun::run(SearchControl* control)
{
    impl_->close(control);
    return std::move(impl_->m);
}

ClosedMatrix floydWarshallClosure(BigArray<int32_t>&& d, int32_t n, Lanes lanes, bool symmetric, Isa isa, int threads,
                                  SearchControl* control)
{
    FloydWarshallRun run(std::move(d), n, lanes, symmetric, isa, threads);
    return run.run(control);
}

}  // namespace velorn
