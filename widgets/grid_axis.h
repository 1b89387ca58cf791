// The pixel arithmetic of a string grid along one axis (its columns or its
// rows), apart from any painting or event: where each line lies, which
// lines a viewport shows, which line a point falls on, how far the grid
// scrolls and where a drag resizes a line. Line 0 is the fixed header; the
// lines after it scroll. No Qt here, so the rules are tested on their own.
#pragma once

#include <map>
#include <optional>
#include <vector>

namespace velorn {

// Sizes along one axis: a default for every line, exceptions in a small
// ordered map (only lines resized on their own), so positions come from one
// multiplication plus a pass over the exceptions, never over all lines. A
// line's step is its size plus the one-pixel grid line after it.
class GridAxis {
public:
    explicit GridAxis(int defaultSize) : defaultSize_(defaultSize) {}

    int size(int line) const;
    int step(int line) const { return size(line) + 1; }
    // A new default applies to every line, those resized on their own too.
    void setDefaultSize(int px);
    // Kept until the next setDefaultSize.
    void setSize(int line, int px);

    // Pixels from the start of line 0 to the start of `line`.
    long long offset(int line) const;
    // Line holding pixel `pos` (from the start of line 0), at most count - 1.
    int lineAt(long long pos, int count) const;
    // First line of a run ending at `last` that fits in `avail` pixels
    // (`last` itself when nothing more fits), not below `lowest`.
    int firstFitting(int last, int avail, int lowest) const;
    // Last line from `first` whose whole step fits in `avail` pixels
    // (`first` when even it does not fit), at most count - 1.
    int lastFullyVisible(int first, int avail, int count) const;

private:
    int defaultSize_;
    std::map<int, int> overrides_;  // line -> size
};

// The axis as a viewport shows it: `count` lines, the header at position 0,
// then the scrolled lines from `first` (at least 1) on, in `extent` pixels.
struct AxisView {
    const GridAxis& axis;
    int count;
    int first;
    int extent;

    int fixedSize() const { return axis.step(0); }
    // Pixels left for the scrolled lines.
    int dataExtent() const;
    // Where `line` starts in the viewport, also out of view; far-off lines
    // only land somewhere outside it.
    int start(int line) const;
    // The pixel just past the line's cell: where its border can be dragged.
    int end(int line) const { return start(line) + axis.size(line); }
    // Some pixel of the line's cell lies in the viewport.
    bool shows(int line) const;
    // Line whose cell, or the grid line right after it, holds `pos`; -1 for
    // none (before the viewport, past the last line).
    int lineAt(int pos) const;
    // The header, then the scrolled lines that begin inside the viewport.
    std::vector<int> paintedLines() const;
    // The last scrolled line wholly in view (`first` when even it is not).
    int lastFullyVisible() const;
    // Highest first line the scroll bar reaches: where the last line just
    // fits; a line that does not fit even alone is still reachable.
    int lastFirst() const;
    // Whole lines in view: a page of the scroll bar, at least 1.
    int page() const;
    // The first line that brings `line` wholly into view, or nullopt when
    // it is in view already.
    std::optional<int> scrolledTo(int line) const;
    // Line whose far border lies within `slack` pixels of `pos`, or -1.
    int borderAt(int pos, int slack) const;
};

// A line's size being dragged by its far border.
struct LineDrag {
    int line = -1;     // -1: no drag
    int startPos = 0;  // mouse position and line size when the drag began
    int startSize = 0;

    bool active() const { return line >= 0; }
    // The size for the mouse at `pos`: moved as far as the mouse, never
    // below zero.
    int sizeAt(int pos) const;
};

}  // namespace velorn
