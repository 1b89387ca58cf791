#include "search/sparse_paths.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <climits>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <numeric>
#include <queue>
#include <thread>

#include "base/graph_rules.h"
#include "base/thread_time.h"
#include "search/lanes.h"
#include "search/row_kernels.h"

namespace velorn {

namespace {

// Dijkstra's queue for integer keys below kNoPath (Dial's buckets): one
// doubly linked list of vertices per key, so a decrease is an unlink and
// a link, and a bit per key to step over the empty ones. The least key
// never goes down, so the taking side only moves forward. A search
// leaves every list empty, ready for the next. The lists grow with the
// greatest key so far: all kNoPath of them would be 400 KB of fresh
// memory for each queue, most of it never used when the distances stay
// small.
class BucketQueue {
public:
    static constexpr int32_t kOut = -1;  // key of a vertex not in the queue

    explicit BucketQueue(int32_t n)
        : next_(static_cast<size_t>(n)), prev_(static_cast<size_t>(n)), key_(static_cast<size_t>(n), kOut)
    {
    }

    // Puts v in under key, or moves it there.
    void set(int32_t v, int32_t key)
    {
        if (static_cast<size_t>(key) >= head_.size()) grow(key);
        if (key_[static_cast<size_t>(v)] != kOut) remove(v);
        const int32_t h = head_[static_cast<size_t>(key)];
        next_[static_cast<size_t>(v)] = h;
        prev_[static_cast<size_t>(v)] = kNone;
        if (h != kNone) prev_[static_cast<size_t>(h)] = v;
        head_[static_cast<size_t>(key)] = v;
        key_[static_cast<size_t>(v)] = key;
        used_[static_cast<size_t>(key) / 64] |= uint64_t{1} << (key % 64);
        ++size_;
    }

    bool empty() const { return size_ == 0; }

    // A vertex of least key, taken out; `key` receives its key.
    int32_t pop(int32_t& key)
    {
        size_t w = static_cast<size_t>(cursor_) / 64;
        uint64_t bits = used_[w] & (~uint64_t{0} << (cursor_ % 64));
        while (bits == 0) bits = used_[++w];
        key = static_cast<int32_t>(w * 64) + __builtin_ctzll(bits);
        cursor_ = key;
        const int32_t v = head_[static_cast<size_t>(key)];
        remove(v);
        return v;
    }

    void restart() { cursor_ = 0; }

private:
    void grow(int32_t key)
    {
        const size_t size = std::min<size_t>(std::max<size_t>(static_cast<size_t>(key) + 1, 2 * head_.size()),
                                             static_cast<size_t>(kNoPath));
        head_.resize((size + 63) / 64 * 64, kNone);
        // One word past the last key, so that a pop's scan for the next
        // set bit never reads past the end.
        used_.resize(head_.size() / 64 + 1, 0);
    }

    void remove(int32_t v)
    {
        const int32_t key = key_[static_cast<size_t>(v)];
        const int32_t p = prev_[static_cast<size_t>(v)], x = next_[static_cast<size_t>(v)];
        if (x != kNone) prev_[static_cast<size_t>(x)] = p;
        if (p != kNone)
            next_[static_cast<size_t>(p)] = x;
        else if ((head_[static_cast<size_t>(key)] = x) == kNone)
            used_[static_cast<size_t>(key) / 64] &= ~(uint64_t{1} << (key % 64));
        key_[static_cast<size_t>(v)] = kOut;
        --size_;
    }

    static constexpr int32_t kNone = -1;
    std::vector<int32_t> head_, next_, prev_, key_;
    std::vector<uint64_t> used_;
    int32_t cursor_ = 0;
    size_t size_ = 0;
};

// Distances from `source`, kNoPath for kNoPath and beyond; dist must hold
// kNoPath everywhere on entry. known[u] tells whether u's row is stored.
// A vertex lowered through such a row keeps its old place in the queue
// and is passed over when taken there: what lies behind it is covered.
void searchFrom(const Adjacency& g, int32_t source, int32_t* dist, BucketQueue& queue,
                const std::atomic<bool>* known, const DistanceRows& rows)
{
    const uint32_t* first = g.first.data();
    const Adjacency::Edge* edges = g.edges.data();
    queue.restart();
    dist[source] = 0;
    queue.set(source, 0);
    while (!queue.empty()) {
        int32_t key;
        const int32_t u = queue.pop(key);
        if (key != dist[u]) continue;
        if (u != source && known[u].load(std::memory_order_acquire)) {
            rows.relaxThrough(u, key, dist);
            continue;
        }
        for (uint32_t k = first[u], end = first[u + 1]; k < end; ++k) {
            const int32_t v = edges[k].to, cand = key + edges[k].weight;
            if (cand < dist[v]) {
                dist[v] = cand;
                queue.set(v, cand);
            }
        }
    }
}

}  // namespace

std::optional<Adjacency> adjacencyOf(const int32_t* d, int32_t n, size_t maxEdges)
{
    // Counted first, stopping as soon as there are too many: a dense
    // matrix costs a few rows, and the lists take exactly their memory
    // (a growing vector's spare capacity stayed in the heap, 4 MiB more
    // at the peak of the 9999-vertex random fill).
    const size_t sn = static_cast<size_t>(n);
    size_t count = 0;
    for (size_t i = 0; i < sn; ++i) {
        const int32_t* row = d + i * sn;
        size_t inRow = 0;
        for (size_t j = 0; j < sn; ++j) inRow += row[j] < kNoPath;
        count += inRow - (row[i] < kNoPath);
        if (count > maxEdges) return std::nullopt;
    }
    Adjacency g;
    g.n = n;
    g.first.resize(sn + 1);
    g.edges.reserve(count);
    for (size_t i = 0; i < sn; ++i) {
        g.first[i] = static_cast<uint32_t>(g.edges.size());
        const int32_t* row = d + i * sn;
        for (size_t j = 0; j < sn; ++j)
            if (row[j] < kNoPath && j != i) g.edges.push_back({static_cast<int32_t>(j), row[j]});
    }
    g.first[sn] = static_cast<uint32_t>(g.edges.size());
    return g;
}

Adjacency adjacencyOf(const int32_t* d, int32_t n)
{
    return *adjacencyOf(d, n, std::numeric_limits<uint32_t>::max());
}

bool isSymmetric(const Adjacency& g)
{
    // Each vertex's edges are in increasing order of target, and the
    // sources are visited in increasing order: the mirror of u -> v is then
    // the first of v's edges no earlier source has matched. One pass, where
    // a binary search for each mirror took 1.8 ms at 2000 vertices of 40
    // edges each.
    std::vector<uint32_t> next(g.first.begin(), g.first.end() - (g.first.empty() ? 0 : 1));
    for (int32_t u = 0; u < g.n; ++u)
        for (uint32_t k = g.first[static_cast<size_t>(u)]; k < g.first[static_cast<size_t>(u) + 1]; ++k) {
            const Adjacency::Edge e = g.edges[k];
            uint32_t& at = next[static_cast<size_t>(e.to)];
            if (at == g.first[static_cast<size_t>(e.to) + 1]) return false;
            const Adjacency::Edge mirror = g.edges[at++];
            if (mirror.to != u || mirror.weight != e.weight) return false;
        }
    return true;
}

int64_t distanceBound(const Adjacency& g)
{
    // Uncapped distances: a bound taken from searches cut at kNoPath would
    // miss pairs of one part joined only by heavy edges.
    const size_t sn = static_cast<size_t>(g.n);
    std::vector<int64_t> dist(sn, -1);
    std::priority_queue<std::pair<int64_t, int32_t>, std::vector<std::pair<int64_t, int32_t>>, std::greater<>> heap;
    int64_t bound = 0;
    for (size_t root = 0; root < sn; ++root) {
        if (dist[root] >= 0) continue;
        int64_t eccentricity = 0;
        dist[root] = 0;
        heap.emplace(0, static_cast<int32_t>(root));
        while (!heap.empty()) {
            const auto [key, u] = heap.top();
            heap.pop();
            if (key != dist[static_cast<size_t>(u)]) continue;
            eccentricity = key;
            for (uint32_t k = g.first[static_cast<size_t>(u)]; k < g.first[static_cast<size_t>(u) + 1]; ++k) {
                const Adjacency::Edge e = g.edges[k];
                int64_t& dv = dist[static_cast<size_t>(e.to)];
                if (dv < 0 || key + e.weight < dv) {
                    dv = key + e.weight;
                    heap.emplace(dv, e.to);
                }
            }
        }
        bound = std::max(bound, 2 * eccentricity);
    }
    return bound;
}

std::vector<int32_t> splittingOrder(const Adjacency& g)
{
    // Parts this small are not split further: a search from one of them
    // costs about their size.
    constexpr size_t kLeaf = 16;
    const size_t sn = static_cast<size_t>(g.n);
    std::vector<int32_t> order;
    order.reserve(sn);
    std::vector<char> placed(sn, 0), seen(sn, 0);
    std::vector<int32_t> level(sn, -1), part, depth, stack;
    auto edgesOf = [&](int32_t u) {
        return std::pair(g.edges.begin() + g.first[static_cast<size_t>(u)],
                         g.edges.begin() + g.first[static_cast<size_t>(u) + 1]);
    };
    // Breadth-first over the vertices not placed yet: part gets root's
    // part in visiting order, depth the depth of each.
    auto explore = [&](int32_t root) {
        part.assign(1, root);
        level[static_cast<size_t>(root)] = 0;
        for (size_t q = 0; q < part.size(); ++q) {
            const int32_t u = part[q];
            const auto [b, e] = edgesOf(u);
            for (auto it = b; it != e; ++it)
                if (!placed[static_cast<size_t>(it->to)] && level[static_cast<size_t>(it->to)] < 0) {
                    level[static_cast<size_t>(it->to)] = level[static_cast<size_t>(u)] + 1;
                    part.push_back(it->to);
                }
        }
        depth.resize(part.size());
        for (size_t q = 0; q < part.size(); ++q) {
            depth[q] = level[static_cast<size_t>(part[q])];
            level[static_cast<size_t>(part[q])] = -1;
        }
    };
    std::vector<int32_t> roots;  // one vertex of each part still to place
    for (size_t start = 0; start < sn; ++start) {
        if (placed[start]) continue;
        roots.assign(1, static_cast<int32_t>(start));
        while (!roots.empty()) {
            const int32_t root = roots.back();
            roots.pop_back();
            explore(root);
            if (part.size() <= kLeaf) {
                for (const int32_t v : part) {
                    placed[static_cast<size_t>(v)] = 1;
                    order.push_back(v);
                }
                continue;
            }
            // Layers seen from the last vertex reached are thinner; the
            // one holding the middle vertex splits the part.
            explore(part.back());
            const int32_t middle = depth[part.size() / 2];
            for (size_t q = 0; q < part.size(); ++q)
                if (depth[q] == middle) {
                    placed[static_cast<size_t>(part[q])] = 1;
                    order.push_back(part[q]);
                }
            // One root for each piece left.
            for (const int32_t v : part) {
                if (placed[static_cast<size_t>(v)] || seen[static_cast<size_t>(v)]) continue;
                roots.push_back(v);
                stack.assign(1, v);
                seen[static_cast<size_t>(v)] = 1;
                while (!stack.empty()) {
                    const int32_t u = stack.back();
                    stack.pop_back();
                    const auto [b, e] = edgesOf(u);
                    for (auto it = b; it != e; ++it)
                        if (!placed[static_cast<size_t>(it->to)] && !seen[static_cast<size_t>(it->to)]) {
                            seen[static_cast<size_t>(it->to)] = 1;
                            stack.push_back(it->to);
                        }
                }
            }
            for (const int32_t v : part) seen[static_cast<size_t>(v)] = 0;
        }
    }
    return order;
}

struct SearchWorkProbe::Impl {
    Impl(const Adjacency& graph, const std::vector<int32_t>& sourceOrder)
        : g(graph), order(sourceOrder), position(static_cast<size_t>(graph.n)), dist(static_cast<size_t>(graph.n)),
          offered(static_cast<size_t>(graph.n)), covered(static_cast<size_t>(graph.n)), queue(graph.n)
    {
        for (size_t p = 0; p < order.size(); ++p) position[static_cast<size_t>(order[p])] = static_cast<int32_t>(p);
    }
    const Adjacency& g;
    const std::vector<int32_t>& order;
    std::vector<int32_t> position, dist, offered, covered;
    BucketQueue queue;
};

SearchWorkProbe::SearchWorkProbe(const Adjacency& g, const std::vector<int32_t>& order)
    : impl_(std::make_unique<Impl>(g, order))
{
}

SearchWorkProbe::~SearchWorkProbe() = default;

std::vector<SearchWork> SearchWorkProbe::work(const std::vector<int32_t>& positions)
{
    constexpr int32_t kNever = INT32_MAX;
    const Adjacency& g = impl_->g;
    const std::vector<int32_t>& order = impl_->order;
    const std::vector<int32_t>& position = impl_->position;
    std::vector<int32_t>& dist = impl_->dist;
    std::vector<int32_t>& offered = impl_->offered;
    std::vector<int32_t>& covered = impl_->covered;
    BucketQueue& queue = impl_->queue;
    // Over the shortest paths found so far to each vertex: the earliest key
    // at which an expanded vertex offers it its distance (then the real
    // search queues it at that key), and the earliest at which a stored row
    // lowers it to that distance (then an equal offer later queues
    // nothing). The real search takes a vertex at its key when the offer
    // comes first.
    //
    // Only a vertex offered its distance by an expanded vertex before any
    // row covers it can be taken, and only a taken one offers: once no
    // vertex waiting in the queue is so placed, nothing further counts and
    // the search stops. Every key set is at most the key being taken, so
    // an offer that comes after a cover never takes the vertex.
    std::vector<SearchWork> out;
    for (const int32_t p : positions) {
        assert(p >= 0 && p < g.n);
        const int32_t source = order[static_cast<size_t>(p)];
        std::fill(dist.begin(), dist.end(), kNoPath);
        std::fill(offered.begin(), offered.end(), kNever);
        std::fill(covered.begin(), covered.end(), kNever);
        SearchWork w;
        queue.restart();
        dist[static_cast<size_t>(source)] = 0;
        queue.set(source, 0);
        int64_t waitingOffers = 0;
        int32_t key;
        while (!queue.empty()) {
            const int32_t u = queue.pop(key);
            const size_t su = static_cast<size_t>(u);
            if (key != dist[su]) continue;
            waitingOffers -= offered[su] < covered[su];
            const uint32_t begin = g.first[su], end = g.first[su + 1];
            const bool taken = u == source || offered[su] < covered[su];
            const bool stored = position[su] < p;
            const bool expanded = taken && !stored;
            const bool read = taken && stored;
            w.rowReads += read;
            if (expanded) {
                ++w.expanded;
                w.edges += end - begin;
            }
            for (uint32_t k = begin; k < end; ++k) {
                const int32_t v = g.edges[k].to, cand = key + g.edges[k].weight;
                const size_t sv = static_cast<size_t>(v);
                if (cand >= kNoPath || cand > dist[sv]) continue;
                const bool before = offered[sv] < covered[sv];
                if (cand < dist[sv]) {
                    dist[sv] = cand;
                    offered[sv] = covered[sv] = kNever;
                    queue.set(v, cand);
                }
                if (expanded) offered[sv] = std::min(offered[sv], key);
                covered[sv] = std::min(covered[sv], read ? key : covered[su]);
                waitingOffers += (offered[sv] < covered[sv]) - before;
            }
            if (waitingOffers == 0) break;
        }
        while (!queue.empty()) queue.pop(key);
        out.push_back(w);
    }
    return out;
}

double SearchWorkProbe::stepSeconds(int32_t source)
{
    const Adjacency& g = impl_->g;
    struct NoRows final : DistanceRows {
        void store(int32_t, const int32_t*) override {}
        void relaxThrough(int32_t, int32_t, int32_t*) const override {}
    } none;
    const size_t sn = static_cast<size_t>(g.n);
    const std::unique_ptr<std::atomic<bool>[]> known(new std::atomic<bool>[sn]);
    for (size_t v = 0; v < sn; ++v) known[v].store(false, std::memory_order_relaxed);
    std::vector<int32_t>& dist = impl_->dist;
    // The best of three after the first: the first grows the queue to
    // every key, in fresh memory the real searches reach only gradually,
    // and one timing alone varied by 15 % from run to run.
    double seconds = 1e30;
    for (int round = 0; round < 4; ++round) {
        std::fill(dist.begin(), dist.end(), kNoPath);
        const double t0 = threadSeconds();
        searchFrom(g, source, dist.data(), impl_->queue, known.get(), none);
        if (round > 0) seconds = std::min(seconds, threadSeconds() - t0);
    }
    // Every vertex reached is taken once, with all its edges.
    int64_t steps = 0;
    for (size_t v = 0; v < sn; ++v)
        if (dist[v] < kNoPath) steps += 1 + (g.first[v + 1] - g.first[v]);
    return seconds / static_cast<double>(std::max<int64_t>(steps, 1));
}

std::vector<SearchWork> searchWork(const Adjacency& g, const std::vector<int32_t>& order,
                                   const std::vector<int32_t>& positions)
{
    return SearchWorkProbe(g, order).work(positions);
}

void searchFromEachVertex(const Adjacency& g, const std::vector<int32_t>& order, int threads,
                          SearchControl* control, DistanceRows& rows)
{
    const int32_t n = g.n;
    assert(order.size() == static_cast<size_t>(n));
    if (control) {
        control->done = 0;
        control->total = n;
    }
    const std::unique_ptr<std::atomic<bool>[]> known(new std::atomic<bool>[static_cast<size_t>(n)]);
    for (int32_t v = 0; v < n; ++v) known[static_cast<size_t>(v)].store(false, std::memory_order_relaxed);
    std::atomic<size_t> next{0};
    std::atomic<bool> stop{false};
    std::exception_ptr failure;
    std::mutex failureLock;
    auto work = [&] {
        try {
            std::vector<int32_t> dist(static_cast<size_t>(n));
            BucketQueue queue(n);
            for (size_t k; !stop.load(std::memory_order_relaxed) && (k = next.fetch_add(1, std::memory_order_relaxed)) < order.size();) {
                checkCancel(control);
                const int32_t s = order[k];
                std::fill(dist.begin(), dist.end(), kNoPath);
                searchFrom(g, s, dist.data(), queue, known.get(), rows);
                rows.store(s, dist.data());
                known[static_cast<size_t>(s)].store(true, std::memory_order_release);
                if (control) control->done.fetch_add(1, std::memory_order_relaxed);
            }
        } catch (...) {
            const std::lock_guard<std::mutex> hold(failureLock);
            if (!failure) failure = std::current_exception();
            stop = true;
        }
    };
    const int extra = std::clamp(threads, 1, std::max<int32_t>(n, 1)) - 1;
    {
        std::vector<std::jthread> helpers;
        for (int t = 0; t < extra; ++t) helpers.emplace_back(work);
        work();
    }
    if (failure) std::rethrow_exception(failure);
}

namespace {

// Results of the searches, each distance capped at `cap` (read back as
// kNoPath).
template <typename T>
struct LaneRows final : DistanceRows {
    T* D;
    size_t n;
    T cap;
    Isa isa;
    void store(int32_t s, const int32_t* dist) override
    {
        T* row = D + static_cast<size_t>(s) * n;
        for (size_t j = 0; j < n; ++j) row[j] = static_cast<T>(std::min<int32_t>(dist[j], cap));
    }
    void relaxThrough(int32_t u, int32_t through, int32_t* dist) const override
    {
        relaxThroughRow(D + static_cast<size_t>(u) * n, cap, n, through, dist, isa);
    }
};

struct Rows17 final : DistanceRows {
    uint16_t* halves;
    uint64_t* parity;
    size_t n, words;
    Isa isa;
    void store(int32_t s, const int32_t* dist) override
    {
        storeRow17(dist, n, halves + static_cast<size_t>(s) * n, parity + static_cast<size_t>(s) * words, isa);
    }
    // kNoPath reads back as itself, and through + kNoPath lowers nothing.
    void relaxThrough(int32_t u, int32_t through, int32_t* dist) const override
    {
        relaxThroughRow17(halves + static_cast<size_t>(u) * n, parity + static_cast<size_t>(u) * words, n, through,
                          dist, isa);
    }
};

template <typename T>
ClosedMatrix searchInto(const Adjacency& g, const std::vector<int32_t>& order, Lanes lanes, Isa isa, int threads,
                        SearchControl* control, BigArray<std::byte>&& spare)
{
    // Every lane is written: one whole row a source.
    const size_t n = static_cast<size_t>(g.n);
    const T cap = rowCap<T>();
    ClosedMatrix m(g.n, n, n, Algorithm::PerVertex, lanes, cap, std::move(spare));
    LaneRows<T> rows;
    rows.D = m.lanes<T>();
    rows.n = n;
    rows.cap = cap;
    rows.isa = isa;
    searchFromEachVertex(g, order, threads, control, rows);
    return m;
}

ClosedMatrix searchInto17(const Adjacency& g, const std::vector<int32_t>& order, Isa isa, int threads,
                          SearchControl* control, BigArray<std::byte>&& spare)
{
    // Every half and parity word is written: one whole row a source.
    ClosedMatrix m = ClosedMatrix::make17(g.n, Algorithm::PerVertex, std::move(spare));
    Rows17 rows;
    rows.halves = m.halves();
    rows.parity = m.parity();
    rows.n = static_cast<size_t>(g.n);
    rows.words = ClosedMatrix::parityWords(rows.n);
    rows.isa = isa;
    searchFromEachVertex(g, order, threads, control, rows);
    return m;
}

}  // namespace

Lanes perVertexLanes(const Adjacency& g, bool symmetric)
{
    return rowLanesFor(symmetric ? distanceBound(g) : std::numeric_limits<int64_t>::max());
}

std::vector<int32_t> sourceOrder(const Adjacency& g, bool symmetric)
{
    if (symmetric) return splittingOrder(g);
    std::vector<int32_t> order(static_cast<size_t>(g.n));
    std::iota(order.begin(), order.end(), 0);
    return order;
}

ClosedMatrix perVertexClosure(const Adjacency& g, bool symmetric, Lanes lanes, Isa isa, int threads,
                              SearchControl* control, std::vector<int32_t> order, BigArray<std::byte> spare)
{
    if (order.empty()) order = sourceOrder(g, symmetric);
    if (lanes == Lanes::Auto) lanes = perVertexLanes(g, symmetric);
    switch (lanes) {
    case Lanes::U8: return searchInto<uint8_t>(g, order, lanes, isa, threads, control, std::move(spare));
    case Lanes::U16: return searchInto<uint16_t>(g, order, lanes, isa, threads, control, std::move(spare));
    case Lanes::I32: return searchInto<int32_t>(g, order, lanes, isa, threads, control, std::move(spare));
    case Lanes::U17:
    case Lanes::Auto: break;
    }
    return searchInto17(g, order, isa, threads, control, std::move(spare));
}

}  // namespace velorn
