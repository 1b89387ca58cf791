#include "search/exact_paths.h"

#include <algorithm>
#include <climits>
#include <cassert>
#include <functional>
#include <queue>
#include <utility>

#include "base/isa_dispatch.h"

namespace velorn {

namespace {

// Settles vertices in order of distance. relaxFrom(u, offer) calls
// offer(v, w) for each edge of u; ties keep the smallest predecessor, and
// every u that can precede v is settled (and offers) before v is, since
// weights are >= 1.
template <class RelaxFrom>
ShortestTree dijkstra(int32_t n, int32_t source, RelaxFrom relaxFrom, SearchControl* control)
{
    assert(source >= 1 && source <= n);
    ShortestTree t;
    t.source = source;
    t.distance.assign(static_cast<size_t>(n) + 1, kNoDistance);
    t.from.assign(static_cast<size_t>(n) + 1, 0);
    std::vector<bool> settled(static_cast<size_t>(n) + 1, false);
    using Item = std::pair<int64_t, int32_t>;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> queue;
    t.distance[static_cast<size_t>(source)] = 0;
    queue.push({0, source});
    int64_t settledCount = 0;
    while (!queue.empty()) {
        // Plain names, not a structured binding: the lambda below uses them.
        const int64_t du = queue.top().first;
        const int32_t u = queue.top().second;
        queue.pop();
        if (settled[static_cast<size_t>(u)]) continue;
        settled[static_cast<size_t>(u)] = true;
        if ((++settledCount & 255) == 0) checkCancel(control);
        relaxFrom(u, [&](int32_t v, Weight w) {
            if (w < 1) return;
            const int64_t offer = du + w;
            int64_t& dv = t.distance[static_cast<size_t>(v)];
            int32_t& fv = t.from[static_cast<size_t>(v)];
            if (dv == kNoDistance || offer < dv) {
                dv = offer;
                fv = u;
                queue.push({offer, v});
            } else if (offer == dv && u < fv) {
                fv = u;
            }
        });
    }
    return t;
}

}  // namespace

GraphPath ShortestTree::path(const PathWeights& weights, int32_t v) const
{
    assert(v >= 1 && v <= size());
    GraphPath p;
    p.from = source;
    p.to = v;
    if (!reaches(v)) {
        p.kind = GraphPath::Unreachable;
        return p;
    }
    for (int32_t u = v; u != 0; u = from[static_cast<size_t>(u)]) {
        p.vertices.push_back(u);
        if (u == source) break;
    }
    std::reverse(p.vertices.begin(), p.vertices.end());
    for (size_t i = 0; i + 1 < p.vertices.size(); ++i) p.weights.push_back(weights.weight(p.vertices[i], p.vertices[i + 1]));
    p.kind = GraphPath::Found;
    p.length = distance[static_cast<size_t>(v)];
    return p;
}

namespace {

// Working distances use kFar for "not reached" so that every compare is a
// plain one; kNoDistance goes in at the end.
constexpr int64_t kFar = INT64_MAX;

// Smallest k[j], j < n.
inline __attribute__((always_inline)) int64_t smallestBody(const int64_t* __restrict k, int32_t n)
{
    int64_t best = kFar;
    for (int32_t j = 0; j < n; ++j) best = k[j] < best ? k[j] : best;
    return best;
}

// For j < n, with offer = best + w[j] where w[j] >= 1: takes the offer
// where it is below dist[j], or equal to it from a smaller predecessor u;
// key[j] follows dist[j]. A settled vertex is never offered as little as
// its distance (weights are >= 1), so only the unsettled take offers.
// Branch-free, all 64-bit, so it vectorises.
inline __attribute__((always_inline)) void offerBody(const Weight* __restrict w, int32_t n, int64_t best, int64_t u,
                                                     int64_t* __restrict dist, int64_t* __restrict key,
                                                     int64_t* __restrict from)
{
    for (int32_t j = 0; j < n; ++j) {
        const int64_t offer = w[j] >= 1 ? best + w[j] : kFar;
        const int64_t d = dist[j];
        const bool take = offer < d || (offer == d && offer != kFar && u < from[j]);
        dist[j] = take ? offer : d;
        key[j] = take ? offer : key[j];
        from[j] = take ? u : from[j];
    }
}

VELORN_ISA_KERNEL(smallestKey, smallestBody)
VELORN_ISA_KERNEL(offerAll, offerBody)

}  // namespace

ShortestTree shortestTree(const WeightView& weights, int32_t source, SearchControl* control)
{
    return shortestTree(weights, source, bestIsa(), control);
}

ShortestTree shortestTree(const WeightView& weights, int32_t source, Isa isa, SearchControl* control)
{
    const int32_t n = weights.size();
    assert(source >= 1 && source <= n && isaSupported(isa));
    std::vector<int64_t> dist(static_cast<size_t>(n), kFar);
    std::vector<int64_t> from(static_cast<size_t>(n), 0);
    // key[v]: the distance of a reached, unsettled vertex, else kFar: the
    // next vertex is found by a reduction and a search, 2n reads a step.
    std::vector<int64_t> key(static_cast<size_t>(n), kFar);
    std::vector<Weight> column(static_cast<size_t>(n));
    dist[static_cast<size_t>(source) - 1] = 0;
    key[static_cast<size_t>(source) - 1] = 0;
    for (int64_t step = 1;; ++step) {
        const int64_t best = smallestKey(isa, key.data(), n);
        if (best == kFar) break;
        const size_t i = static_cast<size_t>(std::find(key.begin(), key.end(), best) - key.begin());
        key[i] = kFar;
        if ((step & 255) == 0) checkCancel(control);
        weights.column(static_cast<int32_t>(i), column.data(), WeightView::Diagonal::Skip);
        offerAll(isa, column.data(), n, best, static_cast<int64_t>(i) + 1, dist.data(), key.data(), from.data());
    }
    ShortestTree t;
    t.source = source;
    t.distance.assign(static_cast<size_t>(n) + 1, kNoDistance);
    t.from.assign(static_cast<size_t>(n) + 1, 0);
    for (size_t j = 0; j < static_cast<size_t>(n); ++j) {
        if (dist[j] != kFar) t.distance[j + 1] = dist[j];
        t.from[j + 1] = static_cast<int32_t>(from[j]);
    }
    return t;
}

std::optional<EdgeLists> edgeListsOf(const PathWeights& weights, size_t maxEdges, SearchControl* control)
{
    const int32_t n = weights.n;
    EdgeLists g;
    g.n = n;
    g.first.assign(static_cast<size_t>(n) + 2, 0);
    auto next = [&](int32_t u, int32_t from) { return weights.nextEdge ? weights.nextEdge(u, from) : from; };
    for (int32_t u = 1; u <= n; ++u) {
        if ((u & 63) == 0) {
            checkCancel(control);
            // Give up early on a graph whose first vertices already
            // project past the limit: a dense one would cost all of it.
            if (static_cast<double>(g.edges.size()) * n / (u - 1) > static_cast<double>(maxEdges)) return std::nullopt;
        }
        g.first[static_cast<size_t>(u)] = g.edges.size();
        for (int32_t v = next(u, 1); v <= n; v = next(u, v + 1)) {
            const Weight w = v == u ? kNoEdge : weights.weight(u, v);
            if (w < 1) continue;
            if (g.edges.size() == maxEdges) return std::nullopt;
            g.edges.push_back({v, static_cast<int32_t>(w)});
        }
    }
    g.first[static_cast<size_t>(n) + 1] = g.edges.size();
    return g;
}

ShortestTree shortestTree(const EdgeLists& g, int32_t source)
{
    return dijkstra(
        g.n, source,
        [&](int32_t u, auto&& offer) {
            for (size_t k = g.first[static_cast<size_t>(u)]; k < g.first[static_cast<size_t>(u) + 1]; ++k)
                offer(g.edges[k].to, g.edges[k].weight);
        },
        nullptr);
}

void completeDistances(const EdgeLists& g, std::vector<int64_t>& d)
{
    assert(d.size() == static_cast<size_t>(g.n) + 1);
    using Item = std::pair<int64_t, int32_t>;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> queue;
    std::vector<int32_t> missing;
    for (int32_t c = 1; c <= g.n; ++c)
        if (d[static_cast<size_t>(c)] == kNoDistance) missing.push_back(c);
    // Offers across the cap: from a known neighbour.
    for (int32_t c : missing) {
        int64_t best = kNoDistance;
        for (size_t k = g.first[static_cast<size_t>(c)]; k < g.first[static_cast<size_t>(c) + 1]; ++k) {
            const int64_t dv = d[static_cast<size_t>(g.edges[k].to)];
            if (dv != kNoDistance && (best == kNoDistance || dv + g.edges[k].weight < best)) best = dv + g.edges[k].weight;
        }
        if (best != kNoDistance) queue.push({best, c});
    }
    // Then among the missing only; d is set as each is settled.
    while (!queue.empty()) {
        const auto [dc, c] = queue.top();
        queue.pop();
        if (d[static_cast<size_t>(c)] != kNoDistance) continue;
        d[static_cast<size_t>(c)] = dc;
        for (size_t k = g.first[static_cast<size_t>(c)]; k < g.first[static_cast<size_t>(c) + 1]; ++k)
            if (d[static_cast<size_t>(g.edges[k].to)] == kNoDistance) queue.push({dc + g.edges[k].weight, g.edges[k].to});
    }
}

std::vector<int32_t> connectedParts(const EdgeLists& g)
{
    std::vector<int32_t> part(static_cast<size_t>(g.n) + 1, 0);
    std::vector<int32_t> stack;
    for (int32_t s = 1; s <= g.n; ++s) {
        if (part[static_cast<size_t>(s)]) continue;
        part[static_cast<size_t>(s)] = s;
        stack.push_back(s);
        while (!stack.empty()) {
            const int32_t u = stack.back();
            stack.pop_back();
            for (size_t k = g.first[static_cast<size_t>(u)]; k < g.first[static_cast<size_t>(u) + 1]; ++k) {
                const int32_t v = g.edges[k].to;
                if (!part[static_cast<size_t>(v)]) {
                    part[static_cast<size_t>(v)] = s;
                    stack.push_back(v);
                }
            }
        }
    }
    return part;
}

}  // namespace velorn
