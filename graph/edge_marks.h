// The path or tree that a view or a file marks on a graph's edges.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace velorn {

struct EdgeMarks {
    enum Kind { None, Path, Tree };
    Kind kind = None;
    // Marked edges, each as (u, v) in either order.
    std::vector<std::pair<int32_t, int32_t>> edges;
};

}  // namespace velorn
