#include "widgets/grid_axis.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>

namespace velorn {

// ---------------------------------------------------------------- sizes

int GridAxis::size(int line) const
{
    auto it = overrides_.find(line);
    return it == overrides_.end() ? defaultSize_ : it->second;
}

// Drops the sizes set for single lines, so setSize() calls must come after it.
void GridAxis::setDefaultSize(int px)
{
    assert(px >= 0);
    defaultSize_ = px;
    overrides_.clear();
}

void GridAxis::setSize(int line, int px)
{
    assert(line >= 0 && px >= 0);
    overrides_[line] = px;
}

long long GridAxis::offset(int line) const
{
    long long pos = static_cast<long long>(line) * (defaultSize_ + 1);
    for (auto it = overrides_.begin(); it != overrides_.end() && it->first < line; ++it)
        pos += it->second - defaultSize_;
    return pos;
}

// Binary search for the last line starting at or before pos. A pos past the end gives the last
// line, so callers must check for that.
int GridAxis::lineAt(long long pos, int count) const
{
    if (count <= 0) return 0;
    int lo = 0, hi = count - 1;
    while (lo < hi) {
        // Rounded up, so that lo = mid always makes progress: with lo 3 and hi 4, mid is 4.
        const int mid = lo + (hi - lo + 1) / 2;
        if (offset(mid) <= pos) lo = mid; else hi = mid - 1;
    }
    return lo;
}

// Walks back from last while whole lines fit. With steps of 21 and avail 70, three fit (63), so
// last 9 gives 7. The line last is returned even if it alone is too large.
int GridAxis::firstFitting(int last, int avail, int lowest) const
{
    int first = last;
    long long used = step(last);
    while (first > lowest && used + step(first - 1) <= avail) {
        --first;
        used += step(first);
    }
    return first;
}

int GridAxis::lastFullyVisible(int first, int avail, int count) const
{
    int last = first;
    long long used = step(first);
    while (last + 1 < count && used + step(last + 1) <= avail) {
        ++last;
        used += step(last);
    }
    return last;
}

// ---------------------------------------------------------------- view

int AxisView::dataExtent() const
{
    return std::max(0, extent - fixedSize());
}

int AxisView::start(int line) const
{
    const long long pos = line == 0 ? 0 : fixedSize() + axis.offset(line) - axis.offset(first);
    constexpr long long kFar = 1 << 24;
    // Clamped before narrowing, since offsets in a large table can exceed an int.
    return static_cast<int>(std::clamp(pos, -kFar, kFar));
}

bool AxisView::shows(int line) const
{
    if (line < 0 || line >= count || (line > 0 && line < first)) return false;
    const int from = start(line);
    return extent > 0 && axis.size(line) > 0 && from < extent && end(line) > 0;
}

int AxisView::lineAt(int pos) const
{
    if (pos < 0) return -1;
    int line = 0;
    if (pos >= fixedSize()) {
        // Turns the view position into an axis position: with fixedSize() 21 and offset(first)
        // 105, pos 30 becomes 114.
        line = axis.lineAt(axis.offset(first) + pos - fixedSize(), count);
        if (line < first) return -1;
    }
    // Past the last line, or past the grid line after the cell.
    if (line >= count || pos > end(line)) return -1;
    return line;
}

std::vector<int> AxisView::paintedLines() const
{
    std::vector<int> lines{0};
    for (int line = first, pos = fixedSize(); line < count && pos < extent; pos += axis.step(line), ++line)
        lines.push_back(line);
    return lines;
}

int AxisView::lastFullyVisible() const
{
    return axis.lastFullyVisible(first, dataExtent(), count);
}

// The furthest useful scroll position: the last line is then fully visible, if it fits at all.
int AxisView::lastFirst() const
{
    const int last = count - 1;
    return last >= 1 ? axis.firstFitting(last, dataExtent(), 1) : 1;
}

int AxisView::page() const
{
    return count - 1 >= 1 ? lastFullyVisible() - first + 1 : 1;
}

// Moves no further than needed: a line before first becomes the first, one beyond the end becomes
// the last that fits, and nullopt means no scrolling.
std::optional<int> AxisView::scrolledTo(int line) const
{
    if (line < first) return line;
    if (line > lastFullyVisible()) return axis.firstFitting(line, dataExtent(), 1);
    return std::nullopt;
}

int AxisView::borderAt(int pos, int slack) const
{
    const int at = lineAt(pos);
    // Just past a border the position already belongs to the next line, so the line before it is
    // tried too.
    for (int line : {at, at - 1}) {
        if (line < 0 || line >= count || (line > 0 && line < first)) continue;
        if (std::abs(pos - end(line)) <= slack) return line;
    }
    // Past the last line, the mouse is still near its border.
    if (at < 0 && count > 0 && std::abs(pos - end(count - 1)) <= slack) return count - 1;
    return -1;
}

// A drag from 100 with size 50 gives 30 at 80, and 0 rather than -10 at 40.
int LineDrag::sizeAt(int pos) const
{
    return std::max(0, startSize + pos - startPos);
}

}  // namespace velorn
