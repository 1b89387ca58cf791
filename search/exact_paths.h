// Exact shortest distances from one vertex, with no cap: the searches
// behind the buttons stop at kNoPath, so a distance of 100000 or more
// comes out as "~" like no path at all. When a person or a file asks for
// the true number and the route behind it, it is worked out here from the
// weights, by Dijkstra's algorithm.
//
// Conventions: vertices 1 .. n; an edge has a weight >= 1 (anything less,
// kNoEdge included, is no edge). Distances are 64-bit: 9998 edges of any
// int32 weight stay far below 2^63.
//
// The tree is the same whichever way it is computed: from[v] is the
// smallest-numbered u with an edge u - v of weight w and d(u) + w = d(v).
// Walking it back from v gives the path that the all-pairs rule of
// paths.h finds from v to the source.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/cpu_features.h"
#include "base/search_control.h"
#include "search/paths.h"
#include "search/weight_view.h"

namespace velorn {

struct ShortestTree {
    int32_t source = 0;
    std::vector<int64_t> distance;  // by vertex (index 0 unused); kNoDistance when unreachable
    std::vector<int32_t> from;      // by vertex; 0 for the source and the unreachable

    int32_t size() const { return distance.empty() ? 0 : static_cast<int32_t>(distance.size()) - 1; }
    bool reaches(int32_t v) const { return distance[static_cast<size_t>(v)] != kNoDistance; }
    // The path from the source to v along the tree, its weights read from
    // `weights`; Unreachable when v cannot be reached.
    GraphPath path(const PathWeights& weights, int32_t v) const;
};

// Reads one column of the view per vertex it settles and finds the next
// vertex by a scan, so it needs no memory beyond the tree: O(n^2), the
// best there is for a dense graph.
// `source` must be 1 .. weights.size(). Throws what the view throws, and
// Cancelled.
ShortestTree shortestTree(const WeightView& weights, int32_t source, SearchControl* control = nullptr);
// The same on a chosen vector path (tests run each one the processor has).
ShortestTree shortestTree(const WeightView& weights, int32_t source, Isa isa, SearchControl* control = nullptr);

// The edges of a view as compressed rows, for many trees on a graph with
// few edges: O(E log n) per tree instead of O(n^2).
struct EdgeLists {
    struct Edge {
        int32_t to;      // 1 .. n
        int32_t weight;  // >= 1
    };
    int32_t n = 0;
    std::vector<size_t> first;  // edges of u: edges[first[u] .. first[u + 1]), u = 1 .. n
    std::vector<Edge> edges;
};

// Reads every vertex's edges once (skipping gaps where weights.nextEdge
// can); nothing when the graph has more than maxEdges edges (each counted
// from both ends), or when its first vertices, every 64, project more.
std::optional<EdgeLists> edgeListsOf(const PathWeights& weights, size_t maxEdges, SearchControl* control = nullptr);

ShortestTree shortestTree(const EdgeLists& graph, int32_t source);

// Completes the distances from one source: d (by vertex, index 0 unused)
// holds every distance below some cap and kNoDistance for the others;
// those that are reachable get their exact distance. Only the missing
// vertices and their edges are visited: along a shortest path distances
// grow, so past the cap a path never comes back below it. The graph must
// be symmetric (each edge listed from both ends), as the tables keep it.
void completeDistances(const EdgeLists& graph, std::vector<int64_t>& d);

// Connected part of each vertex (index 0 unused): the smallest vertex
// number in the part.
std::vector<int32_t> connectedParts(const EdgeLists& graph);

}  // namespace velorn
