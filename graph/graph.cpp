/*
 * Looks up pairs in a graph held either as a triangle of weights or as a sorted edge list, and
 * builds one from edges in any order. GraphBuilder starts with a list and changes to the triangle
 * for good once the list would take more room; finish() sorts and merges what is still a list.
 * arcShape stands apart and judges directed arcs.
 */
#include "graph/graph.h"

#include <tuple>

#include "base/graph_rules.h"

namespace velorn {

uint16_t Graph::weight(int32_t i, int32_t j) const
{
    if (i == j) return 0;
    if (i > j) std::swap(i, j);
    if (dense()) return upper[pairIndex(i, j)];
    // Searches by (b, a), the order finish() leaves the edges in; the pair is built as (j, i)
    // since j is the larger end.
    auto it = std::lower_bound(edges.begin(), edges.end(), std::pair(j, i), [](const GraphEdge& e, std::pair<int32_t, int32_t> p) {
        return e.b != p.first ? e.b < p.first : e.a < p.second;
    });
    return it != edges.end() && it->a == i && it->b == j ? it->w : 0;
}

int64_t Graph::edgeCount() const
{
    if (!dense()) return static_cast<int64_t>(edges.size());
    int64_t count = 0;
    const size_t pairs = pairCount(n);
    for (size_t k = 0; k < pairs; ++k) count += upper[k] != 0;
    return count;
}

void GraphBuilder::grow(int32_t b)
{
    assert(b <= MaxVertices);
    max_ = b;
}

void GraphBuilder::makeDense()
{
    upper_ = BigArray<uint16_t>(Graph::pairCount(MaxVertices));
    std::vector<GraphEdge> edges;
    // edges_ is emptied and upper_ set first, so add() now takes its dense branch and merges
    // repeats.
    edges.swap(edges_);
    for (const GraphEdge& e : edges) add(e.a, e.b, e.w);
}

Graph GraphBuilder::finish(int32_t n)
{
    assert(n >= max_);
    Graph g;
    g.n = n;
    if (upper_.data()) {
        g.upper = std::move(upper_);
        return g;
    }
    std::sort(edges_.begin(), edges_.end(), [](const GraphEdge& x, const GraphEdge& y) {
        return x.b != y.b ? x.b < y.b : x.a != y.a ? x.a < y.a : x.w < y.w;
    });
    // The smallest weight of each pair comes first and is kept.
    size_t out = 0;
    for (size_t k = 0; k < edges_.size(); ++k) {
        if (out > 0 && edges_[out - 1].a == edges_[k].a && edges_[out - 1].b == edges_[k].b) {
            parallel_ += edges_[out - 1].w != edges_[k].w;
            continue;
        }
        edges_[out++] = edges_[k];
    }
    edges_.resize(out);
    g.edges = std::move(edges_);
    // A sparse graph that would be smaller dense is made dense (a
    // matrix-like count of edges on few vertices).
    if (g.edges.size() * sizeof(GraphEdge) > Graph::pairCount(n) * sizeof(uint16_t) && n >= 2) {
        // With 6 bytes an edge and 2 a pair, n = 4 has 6 pairs or 12 bytes: 3 edges (18) go dense,
        // 2 edges (12) stay a list.
        g.upper = BigArray<uint16_t>(Graph::pairCount(n));
        for (const GraphEdge& e : g.edges) g.upper[Graph::pairIndex(e.a, e.b)] = e.w;
        g.edges.clear();
        g.edges.shrink_to_fit();
    }
    return g;
}

ArcShape arcShape(std::vector<Arc> arcs)
{
    std::erase_if(arcs, [](const Arc& a) { return a.from == a.to; });
    bool upper = false, lower = false;
    for (const Arc& a : arcs) (a.from < a.to ? upper : lower) = true;
    if (!(upper && lower)) return arcs.empty() ? ArcShape::Symmetric : ArcShape::OneTriangle;
    auto key = [](const Arc& a) { return std::tuple(a.from, a.to, a.w); };
    std::sort(arcs.begin(), arcs.end(), [&](const Arc& x, const Arc& y) { return key(x) < key(y); });
    // The weight is part of the key: 1 to 2 at 5 with 2 to 1 at 7 has no match and is directed.
    for (const Arc& a : arcs) {
        const Arc r{a.to, a.from, a.w};
        if (!std::binary_search(arcs.begin(), arcs.end(), r, [&](const Arc& x, const Arc& y) { return key(x) < key(y); }))
            return ArcShape::Directed;
    }
    return ArcShape::Symmetric;
}

}  // namespace velorn
