#include "search/all_pairs_plan.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <chrono>
#include <memory>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <vector>

#include "base/graph_rules.h"
#include "base/thread_time.h"
#include "search/distance_bounds.h"
#include "search/floyd_warshall.h"
#include "search/lanes.h"
#include "search/row_kernels.h"
#include "search/sparse_paths.h"

namespace velorn {

namespace {

// Why a probe and not fixed constants: the two algorithms lean on
// different parts of the machine (Floyd-Warshall on vector width, the
// searches on latency and on how much of the graph earlier rows cover),
// so a model fitted on one machine and one kind of graph picked the
// slower one by 3.7 x on another. The plan measures both, on this machine
// and this graph, in CPU time per thread, so that other work on the
// machine does not tilt the choice.
//
// Floyd-Warshall does the same work whatever the weights; its first pivot
// block, run and kept, tells the rest (FloydWarshallRun::predictSeconds).
//
// The searches' work depends on the graph and on how much earlier rows
// cover, which changes along the source order (a road-like graph's first
// sources cross the whole graph, a hub graph's last ones read many rows).
// So sources spread over the whole order are sampled: for each, one search
// over every edge finds what the real search at that place would do
// (searchWork), and its steps are costed at the rate of the real search
// over the whole graph, its row reads at a measured pass over a row (rows
// kept in cache; see below).
//
// The pass is measured on rows in cache, but the rows read back come
// mostly from memory, and each source also fills and keeps a row of its
// own. Measured first on one thread (CPU time, 4000 vertices of seven
// kinds): a row read cost 1.3 to 4.2 x the cached pass, a source's own
// rows about 10 passes. Measured again with the searches on both cores
// as they run (4000 and 9999 vertices, six kinds each, predicted against
// the forced searches): 3 passes a row read over-predicted most graphs
// by 1.24 to 2.1 x (under only hubs at 9999, 0.84, and grid, 0.7, both
// far from the switch-over); the same samples costed at 1.5 came within
// 0.66 to 1.45 x, the highest uniform2 at 4000, whose excess is in the
// step rate, not the row reads. Below 64 MiB of rows a read costs what
// the cached pass costs: at 4000 vertices (32 MiB of 16-bit rows) eight
// kinds of graph came within 0.80 to 1.25 x of the searches run on both
// cores at one pass, 0.93 to 1.41 x at 1.5; at 2000, 0.82 to 1.42 x.
// What is left is the step rate: the real searches' steps cost less on
// graphs of many edges a vertex (fewer of them lower a distance) and
// more on graphs of few.
constexpr double kRowReadPasses = 1.5;
constexpr double kSourcePasses = 10;
constexpr double kCachedRowBytes = 64 << 20;

// The probe samples another round of sources only while the time a wrong
// choice is expected to lose, given the sampling's standard error, is more
// than the round costs (the model's own error is not lessened by more
// samples); at most this many rounds.
constexpr int kMaxRounds = 8;

// Floyd-Warshall is taken only when it is predicted this much faster than
// the searches. Its prediction is of work already begun and timed (the
// rest of the closure then took 0.84 to 1.10 x of it: 2000 and 4000
// vertices, 8- and 16-bit lanes, the lowest in a process's first closure);
// the searches' was 0.91 to 1.42 x of theirs on the graphs of
// many edges a vertex where the two meet (2 % of the pairs, geometric
// neighbourhoods, clusters; 2000 and 4000 vertices, both cores), the
// excess in the step rate, which the real searches beat once earlier rows
// keep most distances from falling.
constexpr double kSearchesMargin = 1.15;

// The closure over its block products hot in cache, at the least: with
// AVX-512, 1.1 x (32-bit lanes, 9999 vertices) to 3.6 x (16-bit, 2000,
// where setting up counts most); with AVX2, 0.79 x (8-bit, 9999) to
// 2.1 x. Below it the searches win without a matrix set up to tell.
constexpr double kClosureOverProducts = 0.75;

}  // namespace

// Beyond an eighth of all pairs, the edge lists (8 bytes an edge) would
// outweigh the 8-bit matrix of Floyd-Warshall, and the searches were 8 to
// 30 x slower than it on every such graph measured (2000 vertices, 30 %
// to 67 % of the pairs, weights 1 .. 10 to 1 .. 9999).
size_t listEdgeLimit(int32_t n) { return static_cast<size_t>(n) * static_cast<size_t>(n) / 8; }

namespace {

constexpr int kLandmarks = 12;

double secondsSince(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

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

// Below twice a cap (an eccentricity below it), landmarks often prove the
// narrower lanes (wide graph of 4000 vertices: 112 against 152, so 8-bit
// lanes: 2.30 s against 2.49 s in all, the landmarks taking most of the
// saving back). They cost O(n^2) each, Floyd-Warshall O(n^3): below 2000
// vertices they do not pay.
int64_t refinedBound(const int32_t* d, int32_t n, int64_t bound, int threads)
{
    const auto near = [&](Lanes lanes) { return bound >= floydCap(lanes) && bound < 2 * floydCap(lanes); };
    if (n >= 2000 && (near(Lanes::U8) || near(Lanes::U16))) bound = std::min(bound, landmarkBound(d, n, kLandmarks, threads));
    return bound;
}

// Seconds of one pass of the searches over a row of n distances in
// `lanes`, reading a stored row through: the best of a few, on a few rows
// that stay in cache (see kRowReadPasses for the rows that do not). Each
// time spans 16 passes: over 4 (2000 16-bit lanes) the clock's own cost
// made a pass read 2.5 x as long.
double rowSeconds(int32_t n, Lanes lanes, Isa isa)
{
    constexpr size_t kRows = 4, kPasses = 16;
    const size_t sn = static_cast<size_t>(std::max(n, 1));
    const size_t stride = std::max<size_t>(sn * laneBytes(lanes), 1 << 14);
    std::vector<uint8_t> rows(kRows * stride, 1);
    std::vector<int32_t> dist(sn, kNoPath);
    double best = 1e30;
    for (int round = 0; round < 3; ++round) {
        const double t0 = threadSeconds();
        for (size_t pass = 0; pass < kPasses; ++pass) {
            const uint8_t* row = rows.data() + pass % kRows * stride;
            switch (lanes) {
            case Lanes::U8: relaxThroughRow(row, rowCap<uint8_t>(), sn, 1, dist.data(), isa); break;
            case Lanes::U16:
                relaxThroughRow(reinterpret_cast<const uint16_t*>(row), rowCap<uint16_t>(), sn, 1, dist.data(), isa);
                break;
            case Lanes::U17: {
                const uint64_t parity[1] = {0};
                // The halves dominate; the parity words are a sixteenth.
                for (size_t at = 0; at < sn; at += 64)
                    relaxThroughRow17(reinterpret_cast<const uint16_t*>(row) + at, parity, std::min<size_t>(64, sn - at),
                                      1, dist.data() + at, isa);
                break;
            }
            case Lanes::I32:
            case Lanes::Auto:
                relaxThroughRow(reinterpret_cast<const int32_t*>(row), rowCap<int32_t>(), sn, 1, dist.data(), isa);
                break;
            }
        }
        best = std::min(best, (threadSeconds() - t0) / kPasses);
    }
    return best;
}

// Predicted seconds of the searches, from sources sampled over the whole
// order; kept between comparisons, so that a second one only adds rounds.
class SearchSampler {
public:
    SearchSampler(const Adjacency& g, const std::vector<int32_t>& order, Lanes lanes, const AllPairsOptions& options)
        : g_(g), order_(order), threads_(std::max(1, options.threads)), row_(rowSeconds(g.n, lanes, options.isa)),
          probes_(static_cast<size_t>(threads_))
    {
        const int32_t n = g.n;
        readPasses_ = static_cast<double>(n) * n * static_cast<double>(laneBytes(lanes)) <= kCachedRowBytes
                          ? 1
                          : kRowReadPasses;
        // Strata halving towards the start of the order, where a few
        // sources can hold much of the work (the first fifth of it in the
        // first 1 % on a road-like graph), then sixteenths up to the half
        // and eighths beyond, where the work still falls steeply along the
        // order: with two samples each, the ten strata before these (eighths
        // from three eighths on) misjudged it by 0.78 to 1.94 x, these by
        // 0.83 to 1.26 x (2000 and 4000 vertices, eight kinds of graph, against
        // the work of every source). Each stratum is sampled alike and
        // weighs by its size.
        bounds_ = {0};
        for (int shift = 6; shift >= 3; --shift)
            if ((n >> shift) > bounds_.back()) bounds_.push_back(n >> shift);
        for (const int sixteenths : {3, 4, 6, 8, 10, 12, 14})
            if (static_cast<int32_t>(int64_t{n} * sixteenths / 16) > bounds_.back())
                bounds_.push_back(static_cast<int32_t>(int64_t{n} * sixteenths / 16));
        if (n > bounds_.back()) bounds_.push_back(n);
        work_.resize(bounds_.size() - 1);
    }

    // Samples until another round would cost more than it could save in
    // the choice against `floyd`; returns the estimate.
    double compare(double floyd)
    {
        while (rounds_ < kMaxRounds) {
            if (rounds_ > 0 && expectedLoss(estimate() - floyd, standardError()) <= lastRound_) break;
            sampleRound();
        }
        return estimate();
    }

    int samples() const { return rounds_ * static_cast<int>(work_.size()); }

private:
    // Within a stratum, round r samples at the binary digits of r + 1
    // mirrored after the point (1: 0.5, 2: 0.25, 3: 0.75, 4: 0.125, ...):
    // the middle first, then the quarters, then the eighths, so that
    // every 2^k - 1 rounds spread evenly.
    static double placeOf(int round)
    {
        double u = 0, step = 0.5;
        for (int r = round + 1; r; r >>= 1, step /= 2)
            if (r & 1) u += step;
        return u;
    }

    void sampleRound()
    {
        std::vector<int32_t> positions(work_.size());
        for (size_t k = 0; k < work_.size(); ++k) {
            const int32_t width = bounds_[k + 1] - bounds_[k];
            positions[k] = bounds_[k] + std::min(width - 1, static_cast<int32_t>(placeOf(rounds_) * width));
        }
        // On every core. The first round also times the real search's
        // rate, once the graph is in cache as the real searches find it:
        // the work searches' own rate was 0.8 to 1.4 x of it (2000 and 4000
        // vertices, 2 % of the pairs, geometric neighbourhoods, clusters).
        const auto t0 = std::chrono::steady_clock::now();
        std::vector<SearchWork> found(positions.size());
        std::atomic<size_t> next{0};
        const bool timeSteps = rounds_ == 0;
        parallelFor(probes_.size(), threads_, [&](size_t t) {
            if (!probes_[t]) probes_[t] = std::make_unique<SearchWorkProbe>(g_, order_);
            if (t == 0 && timeSteps) perStep_ = probes_[t]->stepSeconds(order_.front());
            for (size_t k; (k = next.fetch_add(1)) < positions.size();) found[k] = probes_[t]->work({positions[k]})[0];
        });
        lastRound_ = secondsSince(t0);
        for (size_t k = 0; k < work_.size(); ++k) work_[k].push_back(found[k]);
        ++rounds_;
    }

    // The same rate for every step a search takes: a vertex taken or an
    // edge looked at.
    double secondsOf(const SearchWork& w) const
    {
        return perStep_ * static_cast<double>(w.expanded + w.edges + w.rowReads) +
               row_ * (readPasses_ * static_cast<double>(w.rowReads) + kSourcePasses);
    }

    double estimate() const
    {
        double total = 0;
        for (size_t k = 0; k < work_.size(); ++k) {
            double sum = 0;
            for (const SearchWork& w : work_[k]) sum += secondsOf(w);
            total += sum / static_cast<double>(work_[k].size()) * (bounds_[k + 1] - bounds_[k]);
        }
        return total / threads_;
    }

    // Of the stratified estimate, from the spread within each stratum;
    // after one round, within pairs of neighbouring strata, which
    // overstates it where the work falls along the order.
    double standardError() const
    {
        const size_t strata = work_.size();
        double variance = 0;
        if (rounds_ == 1) {
            if (strata < 2) return estimate();
            for (size_t k = 0; k < strata; k += 2) {
                const size_t a = k + 1 < strata ? k : k - 1, b = a + 1;
                const double width = bounds_[b + 1] - bounds_[a];
                const double gap = secondsOf(work_[a][0]) - secondsOf(work_[b][0]);
                variance += width * width * gap * gap / 4;
            }
        } else {
            for (size_t k = 0; k < strata; ++k) {
                const double m = static_cast<double>(work_[k].size());
                double sum = 0, squares = 0;
                for (const SearchWork& w : work_[k]) {
                    const double x = secondsOf(w);
                    sum += x;
                    squares += x * x;
                }
                const double spread = std::max(0.0, (squares - sum * sum / m) / (m - 1));
                const double width = bounds_[k + 1] - bounds_[k];
                variance += width * width * spread / m;
            }
        }
        return std::sqrt(variance) / threads_;
    }

    // What choosing the cheaper estimate is expected to lose when the two
    // differ by `gap` and the searches' estimate has standard error `error`
    // (normal): error * (pdf(z) - z * (1 - cdf(z))), z = |gap| / error.
    static double expectedLoss(double gap, double error)
    {
        if (error <= 0) return 0;
        const double z = std::abs(gap) / error;
        return error * (std::exp(-z * z / 2) / std::sqrt(2 * std::numbers::pi) - z * 0.5 * std::erfc(z / std::sqrt(2.0)));
    }

    const Adjacency& g_;
    const std::vector<int32_t>& order_;
    int threads_;
    double row_, readPasses_ = 1, perStep_ = 0, lastRound_ = 0;
    std::vector<std::unique_ptr<SearchWorkProbe>> probes_;  // one a thread, made in it
    int rounds_ = 0;
    std::vector<int32_t> bounds_;
    std::vector<std::vector<SearchWork>> work_;
};

}  // namespace

ClosedMatrix closeDistances(AllPairsInput&& input, const AllPairsOptions& options, SearchControl* control,
                            AllPairsPlan* plan)
{
    const int32_t n = input.n;
    assert(n >= 0);
    AllPairsPlan local;
    AllPairsPlan& p = plan ? *plan : local;
    p = AllPairsPlan{};
    const auto t0 = std::chrono::steady_clock::now();
    const Algorithm forced = options.algorithm;
    std::optional<Adjacency>& g = input.lists;
    if (!g || forced == Algorithm::FloydWarshall) {
        g.reset();
        // Set up from the matrix, in the narrowest lanes it allows; the
        // landmarks' few O(n^2) searches pay once Floyd-Warshall is sure.
        BigArray<int32_t> d = input.matrix();
        assert(d.size() == static_cast<size_t>(n) * n);
        const bool symmetric = isSymmetric(d.data(), n);
        const int64_t bound = symmetric ? distanceBound(d.data(), n) : std::numeric_limits<int64_t>::max();
        p.algorithm = Algorithm::FloydWarshall;
        p.lanes = floydLanesFor(refinedBound(d.data(), n, bound, options.threads));
        FloydWarshallRun floyd(std::move(d), n, p.lanes, symmetric, options.isa, options.threads);
        p.planSeconds = secondsSince(t0);
        return floyd.run(control);
    }
    const bool symmetric = isSymmetric(*g);
    p.edges = g->edges.size();
    // The bound from the lists is the matrix's (the same searches), and
    // cheaper.
    const int64_t bound = symmetric ? distanceBound(*g) : std::numeric_limits<int64_t>::max();
    const Lanes rowLanes = rowLanesFor(bound);
    std::vector<int32_t> order = sourceOrder(*g, symmetric);
    BigArray<std::byte> spare;
    if (forced != Algorithm::PerVertex) {
        // First against a floor of Floyd-Warshall: its products hot in
        // cache, times the least the real closure was ever seen to take over
        // them. A graph whose searches cost less needs no lanes set up to
        // be sure; past it, what setting up costs is spent, and the two are
        // compared on what remains. Setting up is left out of the floor:
        // from the lists it took 1 ms of a 20 ms closure at 2000 vertices
        // (counted as twice the reading of the lists, as it was, it took
        // the floor above the whole closure there).
        const FloydShape shape = floydShape(n, floydLanesFor(bound));
        const double floor = kClosureOverProducts * static_cast<double>(shape.blocks) * shape.blocks * shape.blocks *
                                 blockProductSeconds(floydLanesFor(bound), options.isa, 1) /
                                 std::max(1, options.threads) * (symmetric ? 0.5 : 1.0);
        SearchSampler sampler(*g, order, rowLanes, options);
        p.perVertexSeconds = sampler.compare(floor);
        if (p.perVertexSeconds >= floor) {
            // Set up from the lists: the weights are not read again.
            p.algorithm = Algorithm::FloydWarshall;
            p.lanes = floydLanesFor(bound);
            std::optional<FloydWarshallRun> floyd(std::in_place, *g, p.lanes, symmetric, options.isa, options.threads);
            p.floydSeconds = floyd->predictSeconds();
            p.perVertexSeconds = sampler.compare(p.floydSeconds * kSearchesMargin);
            p.samples = sampler.samples();
            if (p.floydSeconds * kSearchesMargin <= p.perVertexSeconds) {
                g.reset();
                order = {};
                p.planSeconds = secondsSince(t0);
                return floyd->run(control);
            }
            // The searches' rows go where the lanes were: that memory has
            // been written, while fresh memory costs page faults (up to
            // 2.7 ms a MiB on a virtual machine backed lazily by its host).
            spare = floyd->abandon();
        } else {
            p.floydSeconds = floor;
            p.floydFloor = true;
            p.samples = sampler.samples();
        }
    }
    input.matrix = {};
    p.algorithm = Algorithm::PerVertex;
    p.lanes = rowLanes;
    p.planSeconds = secondsSince(t0);
    return perVertexClosure(*g, symmetric, rowLanes, options.isa, options.threads, control, std::move(order),
                            std::move(spare));
}

ClosedMatrix closeDistances(BigArray<int32_t>&& d, int32_t n, const AllPairsOptions& options, SearchControl* control,
                            AllPairsPlan* plan)
{
    assert(n >= 0 && d.size() == static_cast<size_t>(n) * n);
    AllPairsInput input;
    input.n = n;
    if (options.algorithm != Algorithm::FloydWarshall)
        input.lists = adjacencyOf(d.data(), n,
                                  options.algorithm == Algorithm::PerVertex ? std::numeric_limits<uint32_t>::max()
                                                                            : listEdgeLimit(n));
    auto shared = std::make_shared<BigArray<int32_t>>(std::move(d));
    input.matrix = [shared] { return std::move(*shared); };
    return closeDistances(std::move(input), options, control, plan);
}

}  // namespace velorn
