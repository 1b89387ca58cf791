/*
 * Rebuilds a shortest path from finished distances and turns it into text. One builder walks
 * forward, searching for an edge that accounts for the remaining distance; the other walks back
 * along stored predecessors. Both check each edge against the distances and return a broken path
 * on a mismatch, so only a Found path carries vertices and weights to the text functions.
 */
#include "search/paths.h"

#include <algorithm>
#include <cassert>

namespace velorn {

namespace {

GraphPath unreachable(int32_t from, int32_t to)
{
    GraphPath p;
    p.kind = GraphPath::Unreachable;
    p.from = from;
    p.to = to;
    return p;
}

GraphPath broken(int32_t from, int32_t to)
{
    GraphPath p;
    p.from = from;
    p.to = to;
    return p;
}

}  // namespace

// Here d(v) is the distance from v to the fixed target c, so du is what remains from u.
GraphPath allPairsPath(const PathWeights& g, int32_t r, int32_t c, const DistanceOf& d)
{
    assert(g.weight && d);
    const int32_t n = g.n;
    if (r < 1 || r > n || c < 1 || c > n) return broken(r, c);
    const int64_t total = d(r);
    if (total == kNoDistance) return unreachable(r, c);
    if (total < 0) return broken(r, c);

    GraphPath p;
    p.from = r;
    p.to = c;
    p.vertices.push_back(r);
    int32_t u = r;
    int64_t du = total;
    // Every step lowers d by at least 1, so no vertex comes twice; the step
    // bound holds even for data that would claim otherwise.
    for (int32_t steps = 0; u != c; ++steps) {
        // With nothing left to spend before c is reached, the distances contradict each other.
        if (steps >= n || du <= 0) return broken(r, c);
        int32_t next = 0;
        Weight nextWeight = 0;
        for (int32_t v = g.nextEdge ? g.nextEdge(u, 1) : 1; v <= n; v = g.nextEdge ? g.nextEdge(u, v + 1) : v + 1) {
            const Weight w = g.weight(u, v);
            // Also drops kNoEdge, which is negative, and saves a distance lookup for edges longer
            // than what remains.
            if (w < 1 || w > du) continue;
            const int64_t dv = d(v);
            // With du = 7, an edge of weight 3 fits only if d(v) = 4. The first fit is taken,
            // which settles ties between equally short paths.
            if (dv != kNoDistance && dv + w == du) {
                next = v;
                nextWeight = w;
                break;
            }
        }
        if (next == 0) return broken(r, c);
        p.weights.push_back(nextWeight);
        p.vertices.push_back(next);
        du -= nextWeight;
        u = next;
    }
    if (du != 0) return broken(r, c);
    p.kind = GraphPath::Found;
    p.length = total;
    return p;
}

// Here d(v) is the distance from start to v, the reverse of allPairsPath, so the walk begins at r
// and du falls to 0 at start.
GraphPath singleSourcePath(const PathWeights& g, int32_t start, int32_t r, const DistanceOf& d,
                           const PredecessorOf& predecessor)
{
    assert(g.weight && d && predecessor);
    const int32_t n = g.n;
    if (r < 1 || r > n) return broken(start, r);
    const int64_t total = d(r);
    // Tested before the range of start, so an invalid start with no distance to r gives
    // Unreachable, not a broken path.
    if (total == kNoDistance) return unreachable(start, r);
    if (total < 0 || start < 1 || start > n) return broken(start, r);

    GraphPath p;
    p.from = start;
    p.to = r;
    p.vertices.push_back(r);
    int32_t u = r;
    int64_t du = total;
    for (int32_t steps = 0; u != start; ++steps) {
        if (steps >= n) return broken(start, r);
        const int32_t from = predecessor(u);
        if (from < 1 || from > n) return broken(start, r);
        const Weight w = g.weight(from, u);
        if (w < 1) return broken(start, r);
        const int64_t dFrom = d(from);
        if (dFrom == kNoDistance || dFrom < 0 || dFrom + w != du) return broken(start, r);
        p.weights.push_back(w);
        p.vertices.push_back(from);
        du = dFrom;
        u = from;
    }
    if (du != 0) return broken(start, r);
    // Both lists were collected from r backwards; once reversed, weights[i] joins vertices[i] and
    // vertices[i + 1].
    std::reverse(p.vertices.begin(), p.vertices.end());
    std::reverse(p.weights.begin(), p.weights.end());
    p.kind = GraphPath::Found;
    p.length = total;
    return p;
}

std::string routeText(const GraphPath& path, const VertexLabelOf& label)
{
    if (path.kind != GraphPath::Found) return {};
    std::string s;
    for (size_t i = 0; i < path.vertices.size(); ++i) {
        if (i > 0) s += " \u2192 ";
        s += label ? label(path.vertices[i]) : std::to_string(path.vertices[i]);
    }
    return s;
}

std::string pathText(const GraphPath& path, const VertexLabelOf& label)
{
    auto name = [&](int32_t v) { return label ? label(v) : std::to_string(v); };
    switch (path.kind) {
    case GraphPath::Broken:
        return {};
    case GraphPath::Unreachable:
        return "No path from " + name(path.from) + " to " + name(path.to);
    case GraphPath::Found:
        break;
    }
    std::string s = routeText(path, label) + ": ";
    // A path from a vertex to itself has no edges and reads like "5: 0".
    if (path.weights.empty()) return s + "0";
    for (size_t i = 0; i < path.weights.size(); ++i) {
        if (i > 0) s += " + ";
        s += std::to_string(path.weights[i]);
    }
    // A single weight already is the length, so a sum such as "2 + 3 = 5" needs two edges.
    if (path.weights.size() >= 2) s += " = " + std::to_string(path.length);
    if (shownAsNoPath(path.length)) s += " (shown as ~, 100000 or more)";
    return s;
}

}  // namespace velorn
