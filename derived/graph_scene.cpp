/*
 * Works out the picture lazily: changes and picks only set dirty_ and pathDirty_, and the getters
 * do the work through ensureGraph() and ensurePath(). Up to kThinEdgesLimit vertices the graph is
 * read without regard to the path. Beyond that, ensureGraph() calls ensurePath() first and builds
 * the shown vertices around its result. So in the PathOnly regime whatever dirties the path must
 * dirty the graph too.
 */
#include "derived/graph_scene.h"

#include <algorithm>
#include <optional>

#include "derived/table_paths.h"
#include "document/cell_value.h"
#include "text/int_text.h"

namespace velorn {

void GraphScene::graphChanged()
{
    dirty_ = true;
    pathDirty_ = true;
}

void GraphScene::resultsChanged(int32_t chosenCol, int32_t chosenRow)
{
    const bool chosen = chosenCol != 0 || chosenRow != 0;
    // Only a different cell ends the pair. New results arriving with the same cell still chosen
    // keep the picks, and their path is worked out again.
    if (chosen && (chosenCol != chosenCol_ || chosenRow != chosenRow_)) picked_ = second_ = 0;
    chosenCol_ = chosenCol;
    chosenRow_ = chosenRow;
    pathDirty_ = true;
    if (regime() == Regime::PathOnly) dirty_ = true;
}

void GraphScene::pick(int32_t v)
{
    if (v < 1 || v > vertexCount()) return;
    // A pick starts a new pair when none is open or the last one is complete. Picking 3, 7, 5
    // gives (3, 0), (3, 7), (5, 0); picking 3 twice leaves (3, 0).
    if (picked_ == 0 || second_ != 0) {
        picked_ = v;
        second_ = 0;
    } else if (v != picked_) {
        second_ = v;
    }
    pathDirty_ = true;
    if (regime() == Regime::PathOnly) dirty_ = true;
}

void GraphScene::clearChoice()
{
    picked_ = second_ = 0;
    pathDirty_ = true;
    if (regime() == Regime::PathOnly) dirty_ = true;
}

GraphScene::Regime GraphScene::regime() const
{
    // Both limits are inclusive: 200 vertices still show all edges, 201 to 2000 thin ones, and
    // 2001 only the path.
    const int32_t n = vertexCount();
    if (n <= kAllEdgesLimit) return Regime::AllEdges;
    if (n <= kThinEdgesLimit) return Regime::ThinEdges;
    return Regime::PathOnly;
}

// The reference is to a member that is refilled by the first question after a change, so don't
// keep it across one.
const std::vector<int32_t>& GraphScene::shown()
{
    ensureGraph();
    return shown_;
}

bool GraphScene::shows(int32_t v)
{
    ensureGraph();
    return v >= 1 && v < static_cast<int32_t>(isShown_.size()) && isShown_[v];
}

const std::vector<GraphScene::Edge>& GraphScene::edges()
{
    ensureGraph();
    return edges_;
}

size_t GraphScene::edgeStride()
{
    ensureGraph();
    const size_t budget = kThinEdgeBudget;
    // Rounded up so that the sample stays within the budget: 12000 edges give 1, 30000 give 41999
    // / 12000 = 3, thus 10000 drawn. max() covers a graph without edges, where the division gives
    // 0.
    return regime() == Regime::ThinEdges ? std::max<size_t>(1, (edges_.size() + budget - 1) / budget) : 1;
}

const GraphPath& GraphScene::path()
{
    ensurePath();
    return path_;
}

const std::vector<int32_t>& GraphScene::treeFrom()
{
    ensurePath();
    return treeFrom_;
}

const std::vector<bool>& GraphScene::unreached()
{
    ensurePath();
    return unreached_;
}

int32_t GraphScene::start()
{
    ensurePath();
    return start_;
}

void GraphScene::ensureGraph()
{
    if (!dirty_) return;
    dirty_ = false;
    const int32_t count = vertexCount();
    if (count != readN_) {
        picked_ = second_ = 0;
        readN_ = count;
    }
    const Table& input = tables_.StringGrid1;
    if (regime() != Regime::PathOnly) {
        edges_.clear();
        // Lower half of each column: every pair once.
        for (int32_t u = 1; u <= count; ++u)
            for (int32_t v = input.cells().nextFilledInColumn(u, u + 1, count + 1); v <= count;
                 v = input.cells().nextFilledInColumn(u, v + 1, count + 1))
                if (const Weight w = inputWeight(input, u, v); w != kNoEdge)
                    edges_.push_back({u, v, static_cast<int32_t>(w)});
        shown_.resize(static_cast<size_t>(count));
        for (int32_t k = 0; k < count; ++k) shown_[k] = k + 1;
        cut_ = false;
    } else {
        ensurePath();
        aroundPath();
    }
    // Indexed by vertex number, so slot 0 stays unused.
    isShown_.assign(static_cast<size_t>(count) + 1, false);
    for (int32_t v : shown_) isShown_[v] = true;
}

void GraphScene::aroundPath()
{
    const int32_t count = vertexCount();
    const Table& input = tables_.StringGrid1;
    std::vector<int32_t> core;
    // The centre is the path if there is one, else the first pick, else the search's start vertex.
    // With none of these the core is empty and nothing is shown.
    if (path_.kind == GraphPath::Found) core = path_.vertices;
    else if (picked_) core = {picked_};
    else if (start_ >= 1 && start_ <= count) core = {start_};
    std::vector<int32_t> set = core;
    // binary_search() and lower_bound() below need this order. Inserting at lower_bound() keeps
    // it, which also makes shown_ ascending.
    std::sort(set.begin(), set.end());
    cut_ = false;
    for (int32_t u : core) {
        for (int32_t v = input.cells().nextFilledInColumn(u, 1, count + 1); v <= count;
             v = input.cells().nextFilledInColumn(u, v + 1, count + 1)) {
            if (inputWeight(input, u, v) == kNoEdge || std::binary_search(set.begin(), set.end(), v)) continue;
            // Only neighbours are subject to the limit; the core is in the set already, even a
            // path of 500 vertices. Testing after the membership check means cut_ is set only when
            // a new neighbour is really left out.
            if (static_cast<int32_t>(set.size()) >= kPathOnlyLimit) {
                cut_ = true;
                break;
            }
            set.insert(std::lower_bound(set.begin(), set.end(), v), v);
        }
        if (cut_) break;
    }
    shown_ = set;
    edges_.clear();
    // Tests pairs of shown vertices instead of scanning columns, so edges between two neighbours
    // are found too. 400 vertices make 79800 pairs.
    for (int32_t u : shown_)
        for (int32_t v : shown_)
            if (u < v)
                if (const Weight w = inputWeight(input, u, v); w != kNoEdge)
                    edges_.push_back({u, v, static_cast<int32_t>(w)});
}

// Cases in order of precedence: stale results, a picked pair, a single pick, the chosen cell, and
// last the whole tree. pathText_ is not reset with the other fields, so each way out must have
// assigned it.
void GraphScene::ensurePath()
{
    if (!pathDirty_) return;
    pathDirty_ = false;
    path_ = {};
    treeFrom_.clear();
    unreached_.clear();
    start_ = 0;
    const int32_t n = vertexCount();
    const ResultOrigin& origin = tables_.resultOrigin();
    const Table& input = tables_.StringGrid1;
    const Table& result = tables_.StringGrid2;
    // Results count only while they are fresh and were made for the present number of vertices;
    // otherwise cell positions and vertex numbers would not match.
    const bool current = origin.kind != ResultOrigin::None && !tables_.resultsStale() && origin.n == n;
    if (origin.kind == ResultOrigin::SingleSource && current) start_ = origin.start;
    if (tables_.resultsStale()) {
        pathText_ = kStaleResultText;
        return;
    }
    const std::string a = FormatInt(picked_), b = FormatInt(second_);
    if (picked_ && second_) {
        if (!current) {
            pathText_ = "Run a search to see the path from " + a + " to " + b + ".";
        } else if (origin.kind == ResultOrigin::AllPairs) {
            // Single-source results have one row per vertex with the distance in column 1, so the
            // cell asked for is the row of the pick that is not the start. With start 4, the picks
            // (4, 9) and (9, 4) both ask for row 9.
            path_ = resultPath(input, result, origin, second_, picked_, exact_);
        } else if (picked_ == origin.start || second_ == origin.start) {
            path_ = resultPath(input, result, origin, 1, picked_ == origin.start ? second_ : picked_,
                               exact_);
        } else {
            pathText_ = "Deikstra found the paths from vertex " + FormatInt(origin.start) + " only.";
            return;
        }
        // Qualified because the member pathText(), which takes no arguments, hides the free
        // function here.
        if (current) pathText_ = velorn::pathText(path_, vertexLabels(tables_));
        return;
    }
    if (picked_) {
        pathText_ = "From " + a + ": pick another vertex.";
        return;
    }
    const bool chosen = chosenCol_ != 0 || chosenRow_ != 0;
    pathText_ = chosen ? cellPathText(tables_, exact_, chosenCol_, chosenRow_) : std::string();
    path_ = chosen ? cellPath(tables_, exact_, chosenCol_, chosenRow_) : GraphPath{};
    if (path_.kind == GraphPath::Found && *std::max_element(path_.vertices.begin(), path_.vertices.end()) > n)
        path_ = {};  // a result of more vertices than the picture has
    // The tree is a last resort: a found path, or a text explaining why there is none, takes
    // precedence.
    if (path_.kind == GraphPath::Found || !pathText_.empty() || !current) return;
    if (origin.kind == ResultOrigin::SingleSource) {
        // The whole tree: each vertex's edge from its predecessor, where the
        // tables agree with it.
        treeFrom_.assign(static_cast<size_t>(n) + 1, 0);
        unreached_.assign(static_cast<size_t>(n) + 1, false);
        auto value = [&](int col, int32_t v) { return tryParseInt(result.text(col, v)); };
        for (int32_t v = 1; v <= n; ++v) {
            const std::optional<int32_t> d = value(1, v);
            const std::optional<int32_t> from = value(2, v);
            if (!d) {
                // "~" with a predecessor is far, not cut off.
                if (!from || *from < 1 || *from > n) unreached_[v] = true;
                else if (inputWeight(input, *from, v) != kNoEdge) treeFrom_[v] = *from;
                continue;
            }
            if (!from || *from < 1 || *from > n) continue;
            // Draws the edge only if the three numbers agree: with 7 at the predecessor and an
            // edge of 5, the cell must say 12. A result cell or weight that does not fit loses its
            // edge instead of showing a wrong one.
            const std::optional<int32_t> dFrom = value(1, *from);
            const Weight w = inputWeight(input, *from, v);
            if (dFrom && w != kNoEdge && *dFrom + w == *d) treeFrom_[v] = *from;
        }
        pathText_ = "Shortest paths from vertex " + tables_.names().label(origin.start) + " (Deikstra).";
    }
}

int64_t GraphScene::edgeCount()
{
    ensureGraph();
    // In the PathOnly regime edges_ holds only those among the shown vertices, so its size says
    // nothing about the whole graph.
    return regime() == Regime::PathOnly ? -1 : static_cast<int64_t>(edges_.size());
}

EdgeMarks GraphScene::marks()
{
    ensurePath();
    EdgeMarks m;
    if (path_.kind == GraphPath::Found) {
        m.kind = EdgeMarks::Path;
        // Consecutive vertices make the edges: 1, 4, 9 gives (1, 4) and (4, 9). Writing i + 1 <
        // size() avoids the unsigned wrap that size() - 1 would have on an empty list.
        for (size_t i = 0; i + 1 < path_.vertices.size(); ++i)
            m.edges.emplace_back(path_.vertices[i], path_.vertices[i + 1]);
    } else if (!treeFrom_.empty()) {
        m.kind = EdgeMarks::Tree;
        for (int32_t v = 1; v < static_cast<int32_t>(treeFrom_.size()); ++v)
            if (treeFrom_[v]) m.edges.emplace_back(treeFrom_[v], v);
    }
    return m;
}

std::string GraphScene::pathText()
{
    ensurePath();
    if (!pathText_.empty()) return pathText_;
    // The hint differs beyond this limit because without a path the picture may have no vertices
    // to click.
    if (vertexCount() > kThinEdgesLimit) return "Choose a result cell, or run a search and pick two vertices.";
    return "Click two vertices, or choose a result cell, to see a path.";
}

std::string GraphScene::noticeText()
{
    // Must come before cut_ is read, since aroundPath() sets it. A stride above 1 occurs only with
    // ThinEdges, so the two notices never compete.
    ensureGraph();
    if (const size_t stride = edgeStride(); stride > 1)
        return FormatInt(static_cast<int32_t>(edges_.size())) + " edges: one in " +
               FormatInt(static_cast<int32_t>(stride)) + " is drawn.";
    if (regime() != Regime::PathOnly) return {};
    std::string s = FormatInt(vertexCount()) +
                    " vertices: only the current path, its vertices and their neighbours are drawn.";
    if (cut_) s += " Neighbours beyond " + FormatInt(kPathOnlyLimit) + " vertices are left out.";
    return s;
}

}  // namespace velorn
