// Where the graph window writes each weight on its edge, so that no two
// weights cover each other: the picture's coordinates in, centres out.
#pragma once

#include <optional>
#include <vector>

#include "shell/graph_layout.h"

namespace velorn {

// A label to put on a drawn line (an edge's weight): the line's ends and
// the label's size, in the same units.
struct LineLabel {
    LayoutPoint a, b;
    double width = 0, height = 0;
};

// Centres for the labels, each on its own line, so that no label covers
// another or a vertex disc (centre `discs[k]`, radius `discRadius`): the
// middle of the line where it is free, else the free place nearest to it
// along the line (up to a quarter of the way from either end). A label
// with no free place gets none (nullopt): it is left out rather than drawn
// unreadable over another or under a vertex; zooming in makes room. Labels
// are placed in the order given; the result depends on nothing else.
// O(labels) (a grid of buckets finds the near ones, and placed labels never
// crowd a bucket).
std::vector<std::optional<LayoutPoint>> placeLineLabels(const std::vector<LineLabel>& labels,
                                                        const std::vector<LayoutPoint>& discs, double discRadius);

}  // namespace velorn
