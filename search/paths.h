// The path behind a result cell, recovered from the numbers the search left
// in the result table and the weights as they stand, never from how the
// search ran: the same table always gives the same path.
//
// Conventions: vertices 1 .. n. An edge has a weight >= 1; anything else
// (kNoEdge, or a value below 1 that unchecked text can give) is no edge. A
// distance is >= 0; kNoDistance stands for "~", and for a cell that holds
// no distance at all. Sums are 64-bit: no weight a table can hold overflows.
//
// Data that the weights cannot produce (results of other weights, a
// predecessor loop, a broken chain) gives a Broken path, never a wrong
// one, and every walk ends within n steps.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/graph_rules.h"

namespace velorn {

// Read-only view of the weights, one edge at a time: a path needs a few
// edges of each vertex it passes, never whole columns.
struct PathWeights {
    int32_t n = 0;
    // Weight of the edge u -> v, or kNoEdge.
    std::function<Weight(int32_t u, int32_t v)> weight;
    // Smallest v >= from that may have an edge u -> v, or n + 1. Optional:
    // a sparse store answers it without looking at every v.
    std::function<int32_t(int32_t u, int32_t from)> nextEdge;
};

// Distance of vertex v as the result table holds it.
using DistanceOf = std::function<int64_t(int32_t v)>;
// Predecessor of vertex v as the result table holds it (0: none).
using PredecessorOf = std::function<int32_t(int32_t v)>;

struct GraphPath {
    enum Kind { Broken, Unreachable, Found };
    Kind kind = Broken;
    int32_t from = 0;
    int32_t to = 0;
    std::vector<int32_t> vertices;  // Found: from .. to
    std::vector<Weight> weights;    // weights[i] joins vertices[i] and vertices[i + 1]
    int64_t length = 0;             // Found: the sum of the weights
};

// After the all-pairs search, from r to c, with d(v) = d(v, c) the distances
// of the result table to the fixed target c. From u (first r), the next
// vertex is the smallest v with an edge u -> v of weight w such that
// w + d(v) = d(u), until c. O(n) per step, O(1) memory besides the path.
GraphPath allPairsPath(const PathWeights& g, int32_t r, int32_t c, const DistanceOf& d);

// After the single-source search from `start`, to r: the predecessors read
// backwards from r, each step checked against the edge weight and both
// distances. O(1) per step.
GraphPath singleSourcePath(const PathWeights& g, int32_t start, int32_t r, const DistanceOf& d,
                           const PredecessorOf& predecessor);

// What to call vertex v in a text (a name, or its number when empty).
using VertexLabelOf = std::function<std::string(int32_t v)>;

// "3 → 5 → 8: 4 + 13 = 17", "3 → 8: 17", "3: 0", "No path from 3 to 8";
// a length the tables show as "~" says so: "3 → … → 8: … = 109989 (shown
// as ~, 100000 or more)". The empty text for a Broken path.
std::string pathText(const GraphPath& path, const VertexLabelOf& label = {});

// The vertices alone: "1 → 5 → 8"; empty unless Found.
std::string routeText(const GraphPath& path, const VertexLabelOf& label = {});

}  // namespace velorn
