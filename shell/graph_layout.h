// Where the graph window puts each vertex, and each weight on its edge. A
// function of the graph alone, seeded, so the same graph always gets the
// same picture and reopening the window does not make it jump. Vertex
// coordinates are in a unit box around 0.
#pragma once

#include <cstdint>
#include <optional>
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

// A label to put on a drawn line (an edge's weight): the line's ends and
// the label's size, in the same units.
struct LineLabel {
    LayoutPoint a, b;
    double width = 0, height = 0;
};

// Centres for the labels, each on its own line, so that no label covers
// another: the middle of the line where it is free of other labels and of
// the vertex discs (centre `discs[k]`, radius `discRadius`), else the place
// nearest to it along the line (up to a quarter of the way from either end)
// free of labels and covering the fewest discs. A label with no place free
// of the labels before it gets none (nullopt): it is left out rather than
// drawn unreadable over another; zooming in makes room. Labels are placed
// in the order given; the result depends on nothing else. O(labels) for
// labels spread over the picture (a grid of buckets finds the near ones).
std::vector<std::optional<LayoutPoint>> placeLineLabels(const std::vector<LineLabel>& labels,
                                                        const std::vector<LayoutPoint>& discs, double discRadius);

}  // namespace velorn
