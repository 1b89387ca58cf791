// All-pairs distances of a graph with few edges: one shortest-path search
// (Dijkstra, integer keys in buckets) from every vertex over adjacency
// lists, at most N (E + N) steps against Floyd-Warshall's N^3, whatever
// the edges weigh. Searches stop at vertices whose rows are already
// known and take the rest from those rows in vector passes: on the
// road-like graph of 9999 vertices a search then takes about 480
// vertices and reads about 27 rows, instead of taking all 9999.
//
// Each search stops at kNoPath: a vertex first reached at kNoPath or more
// shows "no path" like one never reached, so nothing past the cap is
// kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/cpu_features.h"
#include "base/search_control.h"
#include "search/closed_matrix.h"

namespace velorn {

// Edges of the working matrix in compressed rows: the edges leaving u are
// edges[first[u] .. first[u + 1]), their weights below kNoPath.
struct Adjacency {
    struct Edge {
        int32_t to;
        int32_t weight;
    };
    int32_t n = 0;
    std::vector<uint32_t> first;
    std::vector<Edge> edges;
};

// The edges of d (n x n, values 0 .. kNoPath, kNoPath for no edge): the
// entries off the diagonal below kNoPath; nothing once there
// are more than maxEdges.
std::optional<Adjacency> adjacencyOf(const int32_t* d, int32_t n, size_t maxEdges);
Adjacency adjacencyOf(const int32_t* d, int32_t n);

// Whether every edge has its mirror of the same weight.
bool isSymmetric(const Adjacency& g);

// Upper bound of every finite distance of a symmetric graph: twice the
// largest distance from one vertex of each connected part (0 without
// edges), as distanceBound of the matrix gives.
int64_t distanceBound(const Adjacency& g);

// Where the searches keep their results, and where a search reads back
// the result of an earlier one.
class DistanceRows {
public:
    virtual ~DistanceRows() = default;
    // Keeps dist (kNoPath for kNoPath and beyond) as the row of `source`.
    virtual void store(int32_t source, const int32_t* dist) = 0;
    // dist[v] = min(dist[v], through + row of u at v) for every v; u's row
    // has been stored.
    virtual void relaxThrough(int32_t u, int32_t through, int32_t* dist) const = 0;
};

// The order of the sources: each search stops at the vertices whose rows
// are already known (see searchFromEachVertex), so the order puts first
// the vertices that split the graph (a middle layer of a breadth-first
// search, again in each part, down to parts of a few vertices); later
// searches stay inside their part. Meant for symmetric graphs; any order
// gives the same distances.
std::vector<int32_t> splittingOrder(const Adjacency& g);

// Runs a search from every vertex, in `order` (every vertex once), on
// `threads` threads, and stores each result in rows. A search that takes
// a vertex u whose row is stored already relaxes every vertex through
// u's row and does not follow u's edges: whatever lies behind u is
// reached through u at no less than that. Counts the sources in control
// (total, done). Throws Cancelled.
void searchFromEachVertex(const Adjacency& g, const std::vector<int32_t>& order, int threads,
                          SearchControl* control, DistanceRows& rows);

// What the search from a source does in searchFromEachVertex when the rows
// of exactly the vertices placed before it in the order are stored: the
// vertices it expands and their edges, and the rows it reads. A vertex is
// expanded, or its row read, when a shortest path reaches it through
// expanded vertices only; one search from the source over every edge finds
// them, and stops once no vertex left can be reached that way.
struct SearchWork {
    int64_t expanded = 0;
    int64_t edges = 0;  // edges of the expanded vertices
    int64_t rowReads = 0;
};

// The searches of SearchWork, on working arrays kept from one call to the
// next (a queue's keys alone take 400 KB, fresh memory each time).
// Keeps references to g and order.
class SearchWorkProbe {
public:
    SearchWorkProbe(const Adjacency& g, const std::vector<int32_t>& order);
    ~SearchWorkProbe();
    SearchWorkProbe(const SearchWorkProbe&) = delete;
    SearchWorkProbe& operator=(const SearchWorkProbe&) = delete;

    // The work of the search from each of `positions` (order positions:
    // the source is order[p], and the vertices at positions below p are
    // stored).
    std::vector<SearchWork> work(const std::vector<int32_t>& positions);

    // CPU seconds of a step (a vertex taken or an edge looked at) of the
    // real search from `source` with no row stored: the work searches keep
    // more per vertex, and their own rate is not the real one.
    double stepSeconds(int32_t source);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// SearchWorkProbe(g, order).work(positions).
std::vector<SearchWork> searchWork(const Adjacency& g, const std::vector<int32_t>& order,
                                   const std::vector<int32_t>& positions);

// The narrowest lanes for the per-vertex results of g (rowLanesFor its
// distance bound); U17 when g is not symmetric, which has no bound.
Lanes perVertexLanes(const Adjacency& g, bool symmetric);

// The order of the sources: splittingOrder when g is symmetric, else the
// numbering.
std::vector<int32_t> sourceOrder(const Adjacency& g, bool symmetric);

// One search per vertex of g in `order` (Auto: sourceOrder), results kept
// in `lanes` (U8, U16, I32 or U17; Auto: perVertexLanes), in `spare` when
// it is large enough. Throws Cancelled.
ClosedMatrix perVertexClosure(const Adjacency& g, bool symmetric, Lanes lanes, Isa isa, int threads,
                              SearchControl* control = nullptr, std::vector<int32_t> order = {},
                              BigArray<std::byte> spare = {});

}  // namespace velorn
