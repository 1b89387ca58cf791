/*
 * Tries a few fixed spots along each line and keeps the first where the label's box overlaps
 * neither a disc's square nor a label placed earlier. Discs enter the bucket grid first and each
 * placed label follows, so an earlier label wins over a later one.
 */
#include "shell/label_placement.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

namespace velorn {

namespace {

struct Box {
    double left, top, right, bottom;
    // Strict comparisons, so boxes that only share an edge do not overlap: a right side at 10 and
    // a left side at 10 pass.
    bool overlaps(const Box& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
};

Box boxAround(LayoutPoint c, double w, double h)
{
    return {c.x - w / 2, c.y - h / 2, c.x + w / 2, c.y + h / 2};
}

// Boxes bucketed by the cells of a grid they touch.
class BoxGrid {
public:
    explicit BoxGrid(double cell) : cell_(cell) {}
    void add(const Box& b)
    {
        const size_t index = boxes_.size();
        boxes_.push_back(b);
        forCells(b, [&](int64_t key) {
            cells_[key].push_back(index);
            return false;
        });
    }
    bool overlapsAny(const Box& b) const
    {
        return forCells(b, [&](int64_t key) {
            const auto it = cells_.find(key);
            if (it == cells_.end()) return false;
            for (size_t index : it->second)
                if (boxes_[index].overlaps(b)) return true;
            return false;
        });
    }

private:
    // f(cell key) for each cell `b` touches, until f says true.
    template <class F>
    bool forCells(const Box& b, F f) const
    {
        const int64_t x0 = static_cast<int64_t>(std::floor(b.left / cell_));
        const int64_t x1 = static_cast<int64_t>(std::floor(b.right / cell_));
        const int64_t y0 = static_cast<int64_t>(std::floor(b.top / cell_));
        const int64_t y1 = static_cast<int64_t>(std::floor(b.bottom / cell_));
        // Two far cells may share a key; that costs extra comparisons at most, since overlapsAny()
        // still tests the boxes themselves.
        for (int64_t x = x0; x <= x1; ++x)
            for (int64_t y = y0; y <= y1; ++y)
                if (f(x * 1'000'003 + y)) return true;
        return false;
    }

    double cell_;
    std::vector<Box> boxes_;
    std::unordered_map<int64_t, std::vector<size_t>> cells_;
};

}  // namespace

std::vector<std::optional<LayoutPoint>> placeLineLabels(const std::vector<LineLabel>& labels,
                                                        const std::vector<LayoutPoint>& discs, double discRadius)
{
    std::vector<std::optional<LayoutPoint>> out(labels.size());
    if (labels.empty()) return out;
    double cell = 2 * discRadius;
    // A cell as large as the largest box keeps a box within two cells each way: radius 10 and a 36
    // by 14 label give 36.
    for (const LineLabel& l : labels) cell = std::max({cell, l.width, l.height});
    // The cell size is a divisor in forCells(), so it must not be zero.
    BoxGrid taken(cell > 0 ? cell : 1);
    for (const LayoutPoint& d : discs) taken.add(boxAround(d, 2 * discRadius, 2 * discRadius));
    // Along the line, nearest the middle first.
    static constexpr double kPlaces[] = {0.5, 0.42, 0.58, 0.34, 0.66, 0.27, 0.73};
    for (size_t k = 0; k < labels.size(); ++k) {
        const LineLabel& l = labels[k];
        for (double t : kPlaces) {
            const LayoutPoint c{l.a.x + (l.b.x - l.a.x) * t, l.a.y + (l.b.y - l.a.y) * t};
            const Box box = boxAround(c, l.width, l.height);
            // The first free spot wins, so the order of kPlaces sets the preference; if all are
            // taken, out[k] stays nullopt.
            if (taken.overlapsAny(box)) continue;
            out[k] = c;
            taken.add(box);
            break;
        }
    }
    return out;
}

}  // namespace velorn
