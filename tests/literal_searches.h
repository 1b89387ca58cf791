// Both searches written cell by cell on the texts, step for step as the
// tool was first described: slow, but obviously faithful. Every faster
// path is compared against these.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "document/matrix_tables.h"
#include "text/int_text.h"

namespace velorn::literal {

inline void singleSource(MatrixTables& t, std::string_view countText)
{
    // Cleared before the count is parsed, so a count that throws still leaves the result table's
    // visible data cells empty.
    ClearTable(t, ResultTable);
    const int32_t n = ParseInt(countText);
    Table& in = t.StringGrid1;
    // ParseInt throws on an empty text, so missing edges stand as "0" during the search, and the
    // `w > 0` test then skips them.
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            if (in.text(i, j).empty()) in.setText(i, j, "0");
    struct Label {
        int32_t from = 0;
        int64_t dist = 2147483647;
        int state = 1;
    };
    const int32_t s = t.SelectedRow;
    // As far as the rows read or the start: a table of MaxVertices labels
    // would be cleared for every search.
    std::vector<Label> l(static_cast<size_t>(std::max({n, s, 0})) + 1);
    // A start beyond n is never scanned: with n = 5 and s = 8 there are nine labels, and rows 1 to
    // 5 all end as "~" with predecessor 0.
    l[static_cast<size_t>(s)] = {0, 0, 2};
    auto restore = [&] {
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j)
                if (in.text(i, j) == "0") in.setText(i, j, {});
    };
    try {
        // State 1 is unreached, 2 waiting, 3 scanned. A shorter path puts a scanned vertex back to
        // 2: with weights 10 for 1-2, 2 for 1-3 and 3 for 3-2, vertex 2 is scanned at 10, drops to
        // 5 and is scanned again next pass.
        for (bool any = true; any;) {
            any = false;
            for (int i = 1; i <= n; ++i) {
                if (l[static_cast<size_t>(i)].state != 2) continue;
                any = true;
                for (int j = 1; j <= n; ++j) {
                    const int64_t w = ParseInt(in.text(i, j));
                    // The strict comparison keeps the first predecessor found when two paths tie.
                    if (w > 0 && w + l[static_cast<size_t>(i)].dist < l[static_cast<size_t>(j)].dist)
                        l[static_cast<size_t>(j)] = {i, w + l[static_cast<size_t>(i)].dist, 2};
                }
                l[static_cast<size_t>(i)].state = 3;
            }
        }
    } catch (...) {
        restore();  // the mended form: no placeholder survives a failure
        throw;
    }
    for (int k = 1; k <= n; ++k) {
        const Label& x = l[static_cast<size_t>(k)];
        t.StringGrid2.setText(1, k, x.dist <= 99999 ? FormatInt(static_cast<int32_t>(x.dist)) : "~");
        t.StringGrid2.setText(2, k, FormatInt(x.from));
    }
    restore();
}

inline void allPairs(MatrixTables& t, std::string_view countText)
{
    const int32_t n = ParseInt(countText);
    Table& out = t.StringGrid2;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) out.setText(i, j, t.StringGrid1.text(i, j));
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            if (i == j)
                out.setText(i, i, "0");
            else if (out.text(i, j).empty())
                out.setText(i, j, "100000");
        }
    // k must stay outermost: after round k each cell holds the best path whose inner vertices are
    // at most k.
    for (int k = 1; k <= n; ++k)
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) {
                const int64_t a = ParseInt(out.text(i, k));
                const int64_t b = ParseInt(out.text(k, j));
                const int64_t c = ParseInt(out.text(i, j));
                // The 64-bit sum can't overflow, and the clamp keeps negative sums within what
                // FormatInt takes.
                const int64_t m = std::clamp<int64_t>(std::min(c, a + b), std::numeric_limits<int32_t>::min(),
                                                      std::numeric_limits<int32_t>::max());
                out.setText(i, j, FormatInt(static_cast<int32_t>(m)));
            }
    // Left until all rounds are done, since ParseInt would throw on "~".
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            if (ParseInt(out.text(i, j)) > 99999) out.setText(i, j, "~");
}

}  // namespace velorn::literal
