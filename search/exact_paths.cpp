#include "search/exact_paths.h"

#include <algorithm>
#include <cassert>
#include <functional>
#include <queue>
#include <utility>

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
        const auto [du, u] = queue.top();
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

ShortestTree shortestTree(const WeightView& weights, int32_t source, SearchControl* control)
{
    const int32_t n = weights.size();
    std::vector<Weight> column(static_cast<size_t>(n));
    return dijkstra(
        n, source,
        [&](int32_t u, auto&& offer) {
            weights.column(u - 1, column.data(), WeightView::Diagonal::Skip);
            for (int32_t j = 0; j < n; ++j)
                if (column[static_cast<size_t>(j)] >= 1) offer(j + 1, column[static_cast<size_t>(j)]);
        },
        control);
}

std::optional<EdgeLists> edgeListsOf(const WeightView& weights, size_t maxEdges, SearchControl* control)
{
    const int32_t n = weights.size();
    EdgeLists g;
    g.n = n;
    g.first.assign(static_cast<size_t>(n) + 2, 0);
    std::vector<Weight> column(static_cast<size_t>(n));
    for (int32_t u = 1; u <= n; ++u) {
        if ((u & 63) == 0) checkCancel(control);
        g.first[static_cast<size_t>(u)] = g.edges.size();
        weights.column(u - 1, column.data(), WeightView::Diagonal::Skip);
        for (int32_t j = 0; j < n; ++j) {
            const Weight w = column[static_cast<size_t>(j)];
            if (w < 1) continue;
            if (g.edges.size() == maxEdges) return std::nullopt;
            g.edges.push_back({j + 1, static_cast<int32_t>(w)});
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
