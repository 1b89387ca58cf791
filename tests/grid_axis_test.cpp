// The string grid's pixel arithmetic along one axis. Lines of 32 pixels
// step 33 with their grid line; the header is line 0 and ends at 32.
#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "widgets/grid_axis.h"

using velorn::AxisView;
using velorn::GridAxis;
using velorn::LineDrag;

namespace {

constexpr int kSlack = 3;

}  // namespace

TEST(GridAxis, LinesResizedOnTheirOwnShiftEveryLaterLine)
{
    GridAxis axis(32);
    axis.setSize(3, 50);
    axis.setSize(5, 0);
    struct Case { int line; long long offset; };
    for (const Case c : {Case{0, 0}, Case{1, 33}, Case{3, 99}, Case{4, 150}, Case{5, 183}, Case{6, 184}, Case{7, 217}})
        EXPECT_EQ(axis.offset(c.line), c.offset) << "line " << c.line;
    // The line holding a pixel: the last that starts at or before it.
    struct At { long long pos; int count; int line; };
    for (const At c : {At{0, 10, 0}, At{32, 10, 0}, At{33, 10, 1}, At{149, 10, 3}, At{150, 10, 4}, At{183, 10, 5},
                       At{184, 10, 6}, At{100000, 10, 9}, At{100000, 0, 0}})
        EXPECT_EQ(axis.lineAt(c.pos, c.count), c.line) << "pixel " << c.pos << " of " << c.count << " lines";
    // A new default is every line's size again.
    axis.setDefaultSize(20);
    EXPECT_EQ(axis.size(3), 20);
    EXPECT_EQ(axis.offset(7), 7 * 21);
}

TEST(GridAxis, RunsThatFitInTheSpaceLeft)
{
    const GridAxis axis(32);
    struct Case { int last, avail, lowest, first; };
    for (const Case c : {Case{9, 100, 1, 7}, Case{9, 98, 1, 8}, Case{2, 1000, 1, 1}, Case{9, 10, 1, 9}})
        EXPECT_EQ(axis.firstFitting(c.last, c.avail, c.lowest), c.first) << c.last << " in " << c.avail;
    struct Forward { int first, avail, count, last; };
    for (const Forward c : {Forward{1, 100, 10, 3}, Forward{8, 1000, 10, 9}, Forward{1, 10, 10, 1}})
        EXPECT_EQ(axis.lastFullyVisible(c.first, c.avail, c.count), c.last) << c.first << " in " << c.avail;
}

TEST(AxisView, WhereLinesLieAndWhichShow)
{
    const GridAxis axis(32);
    const AxisView view{axis, 10, 1, 120};  // header, then lines 1.. in 87 pixels
    EXPECT_EQ(view.dataExtent(), 87);
    EXPECT_EQ(view.paintedLines(), (std::vector<int>{0, 1, 2, 3}));
    struct Case { int line, start; bool shows; };
    for (const Case c : {Case{0, 0, true}, Case{1, 33, true}, Case{3, 99, true}, Case{4, 132, false},
                         Case{9, 297, false}})
        EXPECT_EQ(std::pair(view.start(c.line), view.shows(c.line)), std::pair(c.start, c.shows)) << c.line;
    EXPECT_FALSE(view.shows(10));

    // Scrolled to line 5: the lines before it hide behind the header.
    const AxisView scrolled{axis, 10, 5, 120};
    EXPECT_EQ(scrolled.start(5), 33);
    EXPECT_FALSE(scrolled.shows(4));
    EXPECT_EQ(scrolled.paintedLines(), (std::vector<int>{0, 5, 6, 7}));

    // A line without pixels never shows; a far-off one lands far outside.
    GridAxis narrow(32);
    narrow.setSize(2, 0);
    EXPECT_FALSE((AxisView{narrow, 10, 1, 120}.shows(2)));
    EXPECT_EQ(view.start(1000000), 1 << 24);
    EXPECT_EQ((AxisView{axis, 2000000, 1000000, 120}.start(1)), -(1 << 24));
}

TEST(AxisView, PointsFallOnTheCellOrTheGridLineAfterIt)
{
    const GridAxis axis(32);
    struct Case { int count, first, pos, line; };
    for (const Case c : {Case{10, 1, 0, 0}, Case{10, 1, 32, 0}, Case{10, 1, 33, 1}, Case{10, 1, 65, 1},
                         Case{10, 1, 66, 2}, Case{10, 1, 119, 3}, Case{10, 1, -1, -1},
                         Case{10, 5, 10, 0}, Case{10, 5, 33, 5},
                         // Past the last line's grid line: no line.
                         Case{3, 1, 98, 2}, Case{3, 1, 99, -1}, Case{0, 1, 10, -1}})
        EXPECT_EQ((AxisView{axis, c.count, c.first, 120}.lineAt(c.pos)), c.line)
            << "pixel " << c.pos << ", " << c.count << " lines from " << c.first;
}

TEST(AxisView, ScrollRangePageAndScrollingToALine)
{
    const GridAxis axis(32);
    const AxisView view{axis, 10, 1, 120};
    EXPECT_EQ(view.lastFullyVisible(), 2);
    EXPECT_EQ(view.page(), 2);
    EXPECT_EQ(view.lastFirst(), 8);  // lines 8 and 9 fill the 87 pixels
    struct Case { int line; std::optional<int> first; };
    for (const Case c : {Case{1, std::nullopt}, Case{2, std::nullopt}, Case{3, 2}, Case{9, 8}})
        EXPECT_EQ(view.scrolledTo(c.line), c.first) << c.line;
    EXPECT_EQ((AxisView{axis, 10, 5, 120}.scrolledTo(3)), 3);
    // Only the header: nothing to scroll, a page of one.
    const AxisView header{axis, 1, 1, 120};
    EXPECT_EQ(std::pair(header.lastFirst(), header.page()), std::pair(1, 1));
    // A line that does not fit even alone is still reached, a page of one.
    const AxisView cramped{axis, 10, 1, 40};
    EXPECT_EQ(std::pair(cramped.lastFirst(), cramped.page()), std::pair(9, 1));
}

TEST(AxisView, BordersCaughtNearTheMouseAndDragged)
{
    const GridAxis axis(32);
    struct Case { int count, first, pos, line; };
    for (const Case c : {Case{10, 1, 32, 0}, Case{10, 1, 35, 0}, Case{10, 1, 63, 1}, Case{10, 1, 50, -1},
                         // Past the last line its border is still near.
                         Case{3, 1, 100, 2}, Case{3, 1, 110, -1},
                         // Scrolled, a hidden line's border is not there to catch.
                         Case{10, 5, 34, -1}, Case{10, 5, 64, 5}})
        EXPECT_EQ((AxisView{axis, c.count, c.first, 120}.borderAt(c.pos, kSlack)), c.line)
            << "pixel " << c.pos << ", " << c.count << " lines from " << c.first;

    EXPECT_FALSE(LineDrag{}.active());
    const LineDrag drag{2, 100, 32};
    EXPECT_TRUE(drag.active());
    struct Drag { int pos, size; };
    for (const Drag d : {Drag{100, 32}, Drag{110, 42}, Drag{50, 0}})
        EXPECT_EQ(drag.sizeAt(d.pos), d.size) << d.pos;
}
