// Where the graph window puts each vertex. A function of the graph alone,
// seeded, so the same graph always gets the same picture and reopening the
// window does not make it jump. Coordinates are in a unit box around 0.
#pragma once

#include <cstdint>
#include <vector>

namespace velorn {

struct LayoutPoint {
    double x = 0;
    double y = 0;
};

// An undirected edge u < v, vertices 1 .. n.
struct LayoutEdge {
    int32_t u = 0;
    int32_t v = 0;
};

// Up to this many vertices sit on a circle: every edge stays readable.
inline constexpr int32_t kCircleLayoutLimit = 12;

// Positions of vertices 1 .. n (index 0 unused). Up to kCircleLayoutLimit on
// a circle, vertex 1 at the top and the rest clockwise; beyond, a
// force-directed layout (attraction along edges, repulsion between nearby
// vertices) from a fixed spiral start, so the result depends only on n and
// the edge set, not on the order of `edges`.
std::vector<LayoutPoint> layoutGraph(int32_t n, std::vector<LayoutEdge> edges);

// The same for a subset of vertices (ascending numbers) and the edges among
// them: out[i] belongs to vertices[i].
std::vector<LayoutPoint> layoutVertices(const std::vector<int32_t>& vertices, std::vector<LayoutEdge> edges);

}  // namespace velorn
