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
