/*
 * Answers which path lies behind a result cell by giving the path searches callbacks that read the
 * live tables. cellPathText and cellPath first check the document's state, then resultPath picks
 * the reading that fits the search in ResultOrigin. Cells showing "~" no longer hold their
 * distance, so these go through ExactRoutes when the caller supplies one. Whatever cannot be
 * explained comes back as a default GraphPath.
 */
#include "derived/table_paths.h"

#include <exception>
#include <optional>

#include "derived/exact_routes.h"
#include "document/cell_value.h"
#include "document/matrix_tables.h"

namespace velorn {

namespace {

// A cell without a value and a negative value both become kNoDistance, so callers see either a
// distance of 0 or more or that one marker.
int64_t distanceAt(const CellStore& cells, int32_t col, int32_t row)
{
    const std::optional<int32_t> v = cellValue(cells, col, row);
    return v && *v >= 0 ? *v : kNoDistance;
}

// A distance or "~": the cells whose path (or its absence) can be told.
bool holdsDistance(const CellStore& cells, int32_t col, int32_t row)
{
    if (cells.code(col, row) == CellStore::kTilde) return true;
    const std::optional<int32_t> v = cellValue(cells, col, row);
    return v && *v >= 0;
}

GraphPath noPath() { return {}; }

}  // namespace

GraphPath resultPath(const Table& input, const Table& result, const ResultOrigin& origin, int32_t col, int32_t row,
                     ExactRoutes* exact)
{
    const int32_t n = origin.n;
    // The upper bound keeps row n + 1, the end passed to nextFilledInColumn below, inside the
    // tiled area that code() and that scan require.
    if (origin.kind == ResultOrigin::None || n < 1 || n > CellStore::kTiledLimit - 2) return noPath();
    if (row < 1 || row > n || col < 1) return noPath();
    const CellStore& out = result.cells();
    PathWeights g;
    g.n = n;
    switch (origin.kind) {
    case ResultOrigin::AllPairs: {
        if (col > n || !holdsDistance(out, col, row)) return noPath();
        // The edge u -> v is in(u, v), as the searches read it from u; the
        // tables keep it equal to its mirror.
        g.weight = [&](int32_t u, int32_t v) { return inputWeight(input, u, v); };
        // Gives n + 1 when column u has no filled cell from `from` on: with n = 5, the answer 6
        // means no more edges.
        g.nextEdge = [&](int32_t u, int32_t from) { return input.cells().nextFilledInColumn(u, from, n + 1); };
        if (out.code(col, row) == CellStore::kTilde) {
            if (!exact) return noPath();
            try {
                return exact->tree(n, row)->path(g, col);
            } catch (const std::exception&) {
                return noPath();  // a cell text the searches could not read either
            }
        }
        // Cell (col, v) holds the distance from v to col, so this one column tells what remains to
        // the target from each vertex.
        return allPairsPath(g, row, col, [&](int32_t v) { return distanceAt(out, col, v); });
    }
    case ResultOrigin::SingleSource: {
        // The distance sits in column 1, so that column is tested even when the predecessor in
        // column 2 was asked for.
        if (col > 2 || !holdsDistance(out, 1, row)) return noPath();
        g.weight = [&](int32_t u, int32_t v) { return inputWeight(input, u, v); };
        // Vertices count from 1, so 0 stands for no predecessor.
        const PredecessorOf predecessor = [&](int32_t v) { return cellValue(out, 2, v).value_or(0); };
        if (out.code(1, row) == CellStore::kTilde) {
            if (!exact || origin.start < 1 || origin.start > n) return noPath();
            try {
                // The predecessors are the search's own; the distances,
                // which the table no longer tells, are the exact ones.
                const std::shared_ptr<const ShortestTree> t = exact->tree(n, origin.start);
                return singleSourcePath(
                    g, origin.start, row, [&](int32_t v) { return t->distance[static_cast<size_t>(v)]; }, predecessor);
            } catch (const std::exception&) {
                return noPath();
            }
        }
        return singleSourcePath(g, origin.start, row, [&](int32_t v) { return distanceAt(out, 1, v); }, predecessor);
    }
    case ResultOrigin::None:
        break;
    }
    return noPath();
}

std::string resultPathText(const Table& input, const Table& result, const ResultOrigin& origin, int32_t col,
                           int32_t row, ExactRoutes* exact, const VertexLabelOf& label)
{
    return pathText(resultPath(input, result, origin, col, row, exact), label);
}

// The returned function refers to `tables` and looks names up at each call, so it must not outlive
// them.
VertexLabelOf vertexLabels(const MatrixTables& tables)
{
    if (tables.names().empty()) return {};
    return [&tables](int32_t v) { return tables.names().label(v); };
}

GraphPath cellPath(const MatrixTables& tables, ExactRoutes* exact, int32_t col, int32_t row)
{
    if (tables.resultsStale()) return noPath();
    return resultPath(tables.StringGrid1, tables.StringGrid2, tables.resultOrigin(), col, row, exact);
}

std::string cellPathText(const MatrixTables& tables, ExactRoutes* exact, int32_t col, int32_t row)
{
    // Tested before staleness, so an empty or header cell stays silent instead of showing the
    // notice.
    if (tables.resultOrigin().kind == ResultOrigin::None || col < 1 || row < 1 || tables.StringGrid2.cells().isEmpty(col, row))
        return {};
    if (tables.resultsStale()) return kStaleResultText;
    return pathText(cellPath(tables, exact, col, row), vertexLabels(tables));
}

}  // namespace velorn
