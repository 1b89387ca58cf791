/*
 * Writes one CSV line per vertex: its exact distance from a start and the route there. An
 * all-pairs result takes distances and predecessors from an exact tree; a single-source result
 * takes its predecessors from the table and asks for the tree only when a "~" needs its number.
 * Both branches fill the same two arrays, from which the lines are written and the routes traced
 * back. routesStart gives 0 for a missing start, which writeRoutes rejects.
 */
#include "exports/routes_file.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "derived/exact_routes.h"
#include "search/exact_paths.h"
#include "text/buffered_text.h"

namespace velorn {

const char kNoRoutesMessage[] = "There are no routes to save: run \"Deikstra\" or \"Floid\" first.";

namespace {
const char kWeightsGone[] =
    "The weights changed after these results, so their routes cannot be traced any more. Run the search again.";

// The route from `start` to v along the predecessors (0: none), or the
// empty text when the chain does not lead to the start.
std::string routeText(int32_t v, int32_t start, const std::vector<int32_t>& from,
                      const std::vector<std::string>& labels, std::vector<int32_t>& route)
{
    route.clear();
    for (int32_t u = v;; u = from[static_cast<size_t>(u)]) {
        // A chain without repeats holds at most n vertices and from has n + 1 entries, so reaching
        // that length means the predecessors run in a circle; 0 means the chain ended short of the
        // start.
        if (u == 0 || route.size() >= from.size()) return {};
        route.push_back(u);
        if (u == start) break;
    }
    std::string text;
    // The route was gathered backwards: with from[8] = 5, from[5] = 1 and start 1 it is 8, 5, 1
    // and comes out as "1 → 5 → 8".
    for (size_t i = route.size(); i-- > 0;) {
        if (i + 1 < route.size()) text += " \u2192 ";
        text += labels[static_cast<size_t>(route[i])];
    }
    return text;
}

}  // namespace

int32_t routesStart(const ResultSource& source, int32_t chosenRow)
{
    const int32_t n = source.vertexCount();
    int32_t start = 0;
    switch (source.origin.kind) {
    case ResultOrigin::SingleSource: start = source.origin.start; break;
    case ResultOrigin::AllPairs: start = chosenRow; break;
    case ResultOrigin::None: break;
    }
    return start >= 1 && start <= n ? start : 0;
}

void writeRoutes(const ResultSource& s, int32_t start, TextSink& out, SearchControl* control)
{
    const int32_t n = s.vertexCount();
    if (s.origin.kind == ResultOrigin::None || start < 1 || start > n) throw ResultsError(kNoRoutesMessage);
    // distance[v] (kNoDistance: no path) and from[v] (0: none) for every v.
    std::vector<int64_t> distance(static_cast<size_t>(n) + 1, kNoDistance);
    std::vector<int32_t> from(static_cast<size_t>(n) + 1, 0);
    if (s.origin.kind == ResultOrigin::AllPairs) {
        // The all-pairs table holds distances but no predecessors, so the weights are needed even
        // where it shows no "~".
        if (!s.exact) throw ResultsError(kWeightsGone);
        const std::shared_ptr<const ShortestTree> tree = s.exact->tree(n, start, control);
        distance = tree->distance;
        from = tree->from;
    } else {
        // The search's own predecessors; a "~" with one is far, not cut off.
        const CellStore& cells = s.result.cells();
        std::vector<CellCode> d(static_cast<size_t>(n)), f(static_cast<size_t>(n));
        cells.readColumn(1, 1, n, d.data());
        cells.readColumn(2, 1, n, f.data());
        std::shared_ptr<const ShortestTree> tree;
        for (int32_t v = 1; v <= n; ++v) {
            const CellCode dc = d[static_cast<size_t>(v) - 1], fc = f[static_cast<size_t>(v) - 1];
            const int32_t pred = CellStore::isIntCode(fc) ? CellStore::intOfCode(fc) : 0;
            // A predecessor above n, possible once the tables have shrunk, becomes 0 so that
            // routeText cannot index past the end of from.
            from[static_cast<size_t>(v)] = pred >= 1 && pred <= n ? pred : 0;
            // A number without a predecessor counts only for the start itself.
            if (CellStore::isIntCode(dc) && (pred != 0 || v == start)) {
                distance[static_cast<size_t>(v)] = CellStore::intOfCode(dc);
            } else if (dc == CellStore::kTilde && pred != 0) {
                if (!s.exact) throw ResultsError(kWeightsGone);
                if (!tree) tree = s.exact->tree(n, start, control);
                distance[static_cast<size_t>(v)] = tree->distance[static_cast<size_t>(v)];
            }
        }
    }
    // Worked out once, since a vertex can appear in many routes.
    std::vector<std::string> labels(static_cast<size_t>(n) + 1);
    for (int32_t v = 1; v <= n; ++v) labels[static_cast<size_t>(v)] = s.names.label(v);
    Buffered b(out);
    b.put("vertex,distance,route\n");
    std::vector<int32_t> route;
    if (control) control->total = n;
    for (int32_t v = 1; v <= n; ++v) {
        b.putCsv(labels[static_cast<size_t>(v)]);
        b.put(',');
        const int64_t d = distance[static_cast<size_t>(v)];
        if (d != kNoDistance) {
            b.putInt64(d);
            b.put(',');
            b.putCsv(routeText(v, start, from, labels, route));
        } else {
            b.put(',');
        }
        b.put('\n');
        b.mayFlush();
        if ((v & 255) == 0) {
            checkCancel(control);
            if (control) control->done = v;
        }
    }
    b.flush();
}

}  // namespace velorn
