// A graph as read from a file or a block: its vertex count and the weight
// of each pair (1 .. 9999, 0 for no edge), before it goes into the input
// table. Dense files (matrices) keep every pair; lists of edges keep only
// their edges until those would take more room than every pair, so a tiny
// list naming vertex 9999 costs a few bytes, not 100 MB.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/big_memory.h"

namespace velorn {

struct GraphEdge {
    uint16_t a, b;  // a < b
    uint16_t w;     // 1 .. 9999
};

struct Graph {
    int32_t n = 0;
    // Dense: pair (i, j), 1 <= i < j, at pairIndex(i, j): the index depends
    // on the pair only, so a list of edges can grow it vertex by vertex. In
    // huge pages: 9999 vertices take 100 MB. At least pairCount(n) long.
    BigArray<uint16_t> upper;
    // Sparse (when `upper` is empty): the edges, ordered by b, then a.
    std::vector<GraphEdge> edges;

    Graph() = default;
    Graph(Graph&&) = default;
    Graph& operator=(Graph&&) = default;
    Graph(const Graph& o) : n(o.n), edges(o.edges)
    {
        if (o.dense()) {
            upper = BigArray<uint16_t>(pairCount(n));
            std::memcpy(upper.data(), o.upper.data(), pairCount(n) * sizeof(uint16_t));
        }
    }
    Graph& operator=(const Graph& o)
    {
        if (this != &o) *this = Graph(o);
        return *this;
    }

    bool dense() const { return upper.data() != nullptr; }

    static size_t pairIndex(int32_t i, int32_t j)
    {
        return static_cast<size_t>(j - 1) * static_cast<size_t>(j - 2) / 2 + static_cast<size_t>(i - 1);
    }
    static size_t pairCount(int32_t n) { return n < 2 ? 0 : pairIndex(n - 1, n) + 1; }

    uint16_t weight(int32_t i, int32_t j) const;

    // f(a, b, w) for each edge, a < b, ordered by b, then a.
    template <class F>
    void forEachEdge(F&& f) const
    {
        if (dense()) {
            const uint16_t* p = upper.data();
            for (int32_t b = 2; b <= n; ++b)
                for (int32_t a = 1; a < b; ++a, ++p)
                    if (*p) f(a, b, *p);
        } else {
            for (const GraphEdge& e : edges) f(int32_t(e.a), int32_t(e.b), e.w);
        }
    }
    int64_t edgeCount() const;
};

// Collects the edges of a list-like format. Giving a pair again (in
// either direction) keeps the smallest weight; giving it another weight
// counts as a parallel edge. An edge from a vertex to itself never
// shortens a path: it is counted and left out.
class GraphBuilder {
public:
    // Both 1 .. 9999; w 1 .. 9999.
    void add(int32_t a, int32_t b, uint16_t w)
    {
        assert(a >= 1 && b >= 1 && w >= 1);
        if (a == b) {
            ++loops_;
            return;
        }
        if (a > b) std::swap(a, b);
        if (b > max_) grow(b);
        if (upper_.data()) {
            uint16_t& slot = upper_[Graph::pairIndex(a, b)];
            if (slot && slot != w) {
                ++parallel_;
                if (w < slot) slot = w;
            }
            if (!slot) slot = w;
            return;
        }
        edges_.push_back({static_cast<uint16_t>(a), static_cast<uint16_t>(b), w});
        if (edges_.size() * sizeof(GraphEdge) > Graph::pairCount(max_) * sizeof(uint16_t) + 4096) makeDense();
    }
    int32_t largestVertex() const { return max_; }
    // The graph of n >= largestVertex() vertices.
    Graph finish(int32_t n);
    // After finish(): edges left out as self-loops, and weights given again
    // for a pair with another weight than the one kept.
    int64_t selfLoops() const { return loops_; }
    int64_t parallelWeights() const { return parallel_; }

private:
    void grow(int32_t b);
    void makeDense();

    int32_t max_ = 0;
    // Dense: room for 9999 vertices from the start, so growing never copies;
    // untouched pages cost nothing.
    BigArray<uint16_t> upper_;
    std::vector<GraphEdge> edges_;
    int64_t loops_ = 0, parallel_ = 0;
};

// The arcs of a format that lists directions (DIMACS, a general Matrix
// Market file): each with its reverse at the same weight is an undirected
// graph; all on one side of the diagonal, a triangle to mirror; anything
// else a directed graph. Arcs from a vertex to itself do not count.
struct Arc {
    int32_t from, to;
    uint16_t w;
};
enum class ArcShape { Symmetric, OneTriangle, Directed };
ArcShape arcShape(std::vector<Arc> arcs);

}  // namespace velorn
