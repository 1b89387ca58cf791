/*
 * Answers route questions from caches that all belong to one vertex count, n_. Each question takes
 * the lock, drops everything if its n differs from n_, and then builds only what is missing. Trees
 * and parts are computed from the edge lists when the graph is sparse enough, otherwise from the
 * table's columns. Results are handed out as shared pointers or copies, so clearing the caches
 * does not pull them away from a caller.
 */
#include "derived/exact_routes.h"

#include <cassert>

#include "derived/search_commands.h"
#include "document/cell_value.h"

namespace velorn {

ExactRoutes::ExactRoutes(MatrixTables& tables) : input_(tables.StringGrid1)
{
    // Changes that leave the input alone keep the caches. clear() takes the lock, so a change
    // waits here for a question still running.
    subscription_ = tables.subscribe(Rank::Caches, [this](const DocumentChange& c) {
        if (c.input.any()) clear();
    });
}

void ExactRoutes::clear()
{
    std::lock_guard lock(mutex_);
    resetFor(0);
}

void ExactRoutes::resetFor(int32_t n)
{
    n_ = n;
    trees_.clear();
    listsTried_ = false;
    lists_.reset();
    parts_.clear();
}

const EdgeLists* ExactRoutes::listsLocked(SearchControl* control)
{
    // listsTried_ tells "too many edges" from "not tried yet", so a dense graph is not counted
    // again. It is set last: if edgeListsOf() throws, the next question tries again.
    if (!listsTried_) {
        if (std::optional<EdgeLists> lists = edgeListsOf(weights(n_), kEdgeListLimit, control))
            lists_ = std::make_shared<const EdgeLists>(std::move(*lists));
        listsTried_ = true;
    }
    return lists_.get();
}

std::shared_ptr<const EdgeLists> ExactRoutes::edgeLists(int32_t n, SearchControl* control)
{
    std::lock_guard lock(mutex_);
    if (n != n_) resetFor(n);
    listsLocked(control);
    return lists_;
}

std::shared_ptr<const ShortestTree> ExactRoutes::tree(int32_t n, int32_t source, SearchControl* control)
{
    assert(source >= 1 && source <= n);
    // One question at a time: a tree costs at most a read of the block,
    // and two threads asking for the same one would pay twice.
    std::lock_guard lock(mutex_);
    if (n != n_) resetFor(n);
    // Matching the source is enough, as all kept trees have n_ vertices. splice() moves the hit to
    // the front, which leaves the least recently used tree at the back for pop_back().
    for (auto it = trees_.begin(); it != trees_.end(); ++it)
        if ((*it)->source == source) {
            trees_.splice(trees_.begin(), trees_, it);
            return trees_.front();
        }
    const EdgeLists* lists = listsLocked(control);
    auto t = std::make_shared<const ShortestTree>(lists ? shortestTree(*lists, source)
                                                        : shortestTree(TableWeights(input_.cells(), n), source, control));
    trees_.push_front(t);
    if (trees_.size() > kKeptTrees) trees_.pop_back();
    return t;
}

std::vector<int32_t> ExactRoutes::parts(int32_t n, SearchControl* control)
{
    std::lock_guard lock(mutex_);
    if (n != n_) resetFor(n);
    // Empty means not found yet. The dense branch fills a local vector first, so a cancelled or
    // failing run leaves no half-filled parts_ behind.
    if (parts_.empty()) {
        if (const EdgeLists* lists = listsLocked(control)) {
            parts_ = connectedParts(*lists);
        } else {
            // A tree reads the columns of its own part only: all the trees
            // together read the block once.
            std::vector<int32_t> parts(static_cast<size_t>(n) + 1, 0);
            const TableWeights view(input_.cells(), n);
            for (int32_t s = 1; s <= n; ++s) {
                if (parts[static_cast<size_t>(s)]) continue;
                const ShortestTree t = shortestTree(view, s, control);
                // Starting at s is enough: smaller vertices already have a part, and s is in none
                // of those. If 1 reaches 3 and 2 reaches 4, the parts are 1, 2, 1, 2.
                for (int32_t k = s; k <= n; ++k)
                    if (t.reaches(k)) parts[static_cast<size_t>(k)] = s;
            }
            parts_ = std::move(parts);
        }
    }
    return parts_;
}

PathWeights ExactRoutes::weights(int32_t n) const
{
    PathWeights g;
    g.n = n;
    // The functions hold a pointer to the table, not a copy: they read its current cells and must
    // not outlive it.
    const Table* input = &input_;
    g.weight = [input](int32_t u, int32_t v) { return inputWeight(*input, u, v); };
    g.nextEdge = [input, n](int32_t u, int32_t from) { return input->cells().nextFilledInColumn(u, from, n + 1); };
    return g;
}

}  // namespace velorn
