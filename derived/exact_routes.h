// Exact distances and routes from the input table's weights, for results
// that the tables show as "~" (100000 or more, or no path): the path
// texts, the "numbers" results file, the routes file and the command
// line ask here. Trees are kept per start vertex until the weights change:
// made over a document, it forgets them as the first to hear of a change of
// the weights or the count; made over a table alone, its owner calls
// clear().
//
// Safe to use from one worker thread while the owner's thread asks too;
// the input table must not change meanwhile (the owner clears first).
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "document/matrix_tables.h"
#include "document/table.h"
#include "search/exact_paths.h"
#include "search/paths.h"

namespace velorn {

class ExactRoutes {
public:
    // Trees kept: 12 bytes a vertex, about 120 KB each at 9999 vertices.
    static constexpr size_t kKeptTrees = 16;
    // Edges (each counted from both ends) up to which the graph is read
    // once into edge lists, 8 bytes an edge: 32 MB at most, and about
    // 40 ms lost finding out that a denser graph has more. Denser graphs
    // are read a column per settled vertex, as a search does.
    static constexpr size_t kEdgeListLimit = size_t{4} << 20;

    explicit ExactRoutes(const Table& input) : input_(input) {}
    // Over the document's input table; workers may ask it while they hold
    // a ReadLease.
    explicit ExactRoutes(MatrixTables& tables);

    // The tree from `source` (1 .. n) over the input block of n vertices.
    // Throws the ConversionError of a cell text that is no integer, and
    // Cancelled.
    std::shared_ptr<const ShortestTree> tree(int32_t n, int32_t source, SearchControl* control = nullptr);
    // The connected part of each vertex 1 .. n (index 0 unused), named by
    // its smallest vertex; found at the first question, O(n^2) once.
    std::vector<int32_t> parts(int32_t n, SearchControl* control = nullptr);
    // The graph's edge lists when it has few enough edges (built at the
    // first question, kept till clear()), else null: many trees are then
    // best computed straight from them, on several threads.
    std::shared_ptr<const EdgeLists> edgeLists(int32_t n, SearchControl* control = nullptr);
    // The weights one edge at a time, as paths read them.
    PathWeights weights(int32_t n) const;

    void clear();

private:
    void resetFor(int32_t n);  // with the lock held
    const EdgeLists* listsLocked(SearchControl* control);

    const Table& input_;
    Subscription subscription_;
    std::mutex mutex_;
    int32_t n_ = 0;
    std::list<std::shared_ptr<const ShortestTree>> trees_;  // most recently used first
    bool listsTried_ = false;
    std::shared_ptr<const EdgeLists> lists_;
    std::vector<int32_t> parts_;
};

}  // namespace velorn
