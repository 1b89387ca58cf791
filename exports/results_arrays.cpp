#include "exports/results_arrays.h"

#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "derived/exact_routes.h"
#include "derived/search_commands.h"
#include "document/cell_strip.h"
#include "formats/npy_array.h"
#include "formats/zip_archive.h"
#include "text/int_text.h"

namespace velorn {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr int32_t kNoPredecessor = -9999;  // SciPy's

// A result cell as a distance: its number, inf for no path, nan for a text
// that is none.
double cellDistance(const CellStore& cells, CellCode code, const ShortestTree* tree, int32_t vertex)
{
    if (CellStore::isIntCode(code)) return CellStore::intOfCode(code);
    if (code == CellStore::kTilde)
        return tree && tree->reaches(vertex) ? static_cast<double>(tree->distance[static_cast<size_t>(vertex)]) : kInf;
    if (code == CellStore::kEmpty) return kInf;
    const std::optional<int32_t> v = tryParseInt(cells.poolText(code));
    return v ? *v : std::numeric_limits<double>::quiet_NaN();
}

// Rows of exact distances, a strip at a time: f(r, row) for r = 1 .. n.
template <class F>
void forEachDistanceRow(const ResultSource& s, SearchControl* control, F&& f)
{
    const int32_t n = s.vertexCount();
    const CellStore& cells = s.result.cells();
    checkExactResults(s);
    FarDistances far(s, control);
    Strip strip(cells, 1, n);
    std::vector<double> row(static_cast<size_t>(n));
    if (control) control->total = n;
    for (int32_t r0 = 0; r0 < n; r0 += CellStore::kTileSide) {
        checkCancel(control);
        const int32_t h = std::min<int32_t>(CellStore::kTileSide, n - r0);
        strip.load(1 + r0, h);
        far.prepare(strip, r0, h);
        for (int32_t i = 0; i < h; ++i) {
            const ShortestTree* tree = far.tree(i);
            for (int32_t c = 0; c < n; ++c) row[static_cast<size_t>(c)] = cellDistance(cells, strip.at(c, i), tree, c + 1);
            f(r0 + i + 1, row.data());
            if (control) control->done = r0 + i + 1;
        }
    }
}

// The single-source result: distances and predecessors (0-based) by vertex.
void singleSourceArrays(const ResultSource& s, SearchControl* control, std::vector<double>& distance,
                        std::vector<int32_t>& from)
{
    const int32_t n = s.vertexCount();
    const CellStore& cells = s.result.cells();
    std::vector<CellCode> d(static_cast<size_t>(n)), f(static_cast<size_t>(n));
    if (n > 0) {
        cells.readColumn(1, 1, n, d.data());
        cells.readColumn(2, 1, n, f.data());
    }
    std::shared_ptr<const ShortestTree> tree;
    for (int32_t k = 0; k < n; ++k)
        if (d[static_cast<size_t>(k)] == CellStore::kTilde && CellStore::isIntCode(f[static_cast<size_t>(k)])) {
            if (!s.exact) checkExactResults(s);
            if (!s.exact) throw ResultsError(kNoResultsMessage);
            tree = s.exact->tree(n, s.origin.start, control);
            break;
        }
    distance.resize(static_cast<size_t>(n));
    from.resize(static_cast<size_t>(n));
    for (int32_t k = 0; k < n; ++k) {
        const CellCode code = d[static_cast<size_t>(k)];
        distance[static_cast<size_t>(k)] = code == CellStore::kTilde && !CellStore::isIntCode(f[static_cast<size_t>(k)])
                                               ? kInf
                                               : cellDistance(cells, code, tree.get(), k + 1);
        const CellCode p = f[static_cast<size_t>(k)];
        from[static_cast<size_t>(k)] = CellStore::isIntCode(p) && CellStore::intOfCode(p) >= 1 ? CellStore::intOfCode(p) - 1 : kNoPredecessor;
    }
}

// Each vertex's neighbours with the weights of their edges, from the input
// table the result was computed from.
struct Neighbours {
    std::vector<size_t> first;  // of vertex c (0-based): items[first[c] .. first[c + 1])
    std::vector<std::pair<int32_t, int32_t>> items;  // (neighbour, weight), neighbours ascending
};

Neighbours neighboursOf(const ResultSource& s, int32_t n, SearchControl* control)
{
    Neighbours g;
    const TableWeights weights(s.input.cells(), n);
    std::vector<int32_t> column(static_cast<size_t>(n));
    g.first.push_back(0);
    for (int32_t c = 0; c < n; ++c) {
        if ((c & 63) == 0) checkCancel(control);
        weights.column32(c, column.data(), 0, WeightView::Diagonal::Skip);
        for (int32_t k = 0; k < n; ++k)
            if (k != c && column[static_cast<size_t>(k)] > 0) g.items.emplace_back(k, column[static_cast<size_t>(k)]);
        g.first.push_back(g.items.size());
    }
    return g;
}

void putNpy(const std::function<void(std::string_view)>& put, const char* descr, const std::vector<int64_t>& shape,
            const void* data, size_t bytes)
{
    put(npyHeader(descr, shape));
    put(std::string_view(static_cast<const char*>(data), bytes));
}

}  // namespace

void writeResultArrays(const ResultSource& s, ResultArrays kind, TextSink& out, SearchControl* control)
{
    const int32_t n = s.vertexCount();
    const auto put = [&](std::string_view bytes) { out.write(bytes); };
    if (s.origin.kind == ResultOrigin::SingleSource) {
        std::vector<double> distance;
        std::vector<int32_t> from;
        singleSourceArrays(s, control, distance, from);
        const std::vector<int64_t> shape{n};
        if (kind == ResultArrays::Npy) return putNpy(put, "<f8", shape, distance.data(), distance.size() * 8);
        ZipWriter zip(out);
        zip.member("distances.npy", [&](const ZipWriter::Put& p) { putNpy(p, "<f8", shape, distance.data(), distance.size() * 8); });
        zip.member("predecessors.npy", [&](const ZipWriter::Put& p) { putNpy(p, "<i4", shape, from.data(), from.size() * 4); });
        zip.finish();
        return;
    }
    if (s.origin.kind != ResultOrigin::AllPairs) throw ResultsError(kNoResultsMessage);
    const std::vector<int64_t> shape{n, n};
    if (kind == ResultArrays::Npy) {
        // Streamed: a row at a time, straight from the table.
        put(npyHeader("<f8", shape));
        forEachDistanceRow(s, control, [&](int32_t, const double* row) {
            out.write(std::string_view(reinterpret_cast<const char*>(row), static_cast<size_t>(n) * 8));
        });
        return;
    }
    // The predecessors need every distance: the matrix is kept.
    std::vector<double> d(static_cast<size_t>(n) * static_cast<size_t>(n));
    forEachDistanceRow(s, control, [&](int32_t r, const double* row) {
        std::memcpy(&d[static_cast<size_t>(r - 1) * static_cast<size_t>(n)], row, static_cast<size_t>(n) * 8);
    });
    ZipWriter zip(out);
    zip.member("distances.npy", [&](const ZipWriter::Put& p) { putNpy(p, "<f8", shape, d.data(), d.size() * 8); });
    // The predecessor of c on a shortest path from r: the first neighbour k
    // of c with d(r, k) + w(k, c) = d(r, c).
    const Neighbours g = neighboursOf(s, n, control);
    zip.member("predecessors.npy", [&](const ZipWriter::Put& p) {
        p(npyHeader("<i4", shape));
        std::vector<int32_t> row(static_cast<size_t>(n));
        for (int32_t r = 0; r < n; ++r) {
            checkCancel(control);
            const double* dr = &d[static_cast<size_t>(r) * static_cast<size_t>(n)];
            for (int32_t c = 0; c < n; ++c) {
                int32_t found = kNoPredecessor;
                if (c != r && dr[c] != kInf)
                    for (size_t e = g.first[static_cast<size_t>(c)]; e < g.first[static_cast<size_t>(c) + 1]; ++e) {
                        const auto [k, w] = g.items[e];
                        if (dr[k] + w == dr[c]) {
                            found = k;
                            break;
                        }
                    }
                row[static_cast<size_t>(c)] = found;
            }
            p(std::string_view(reinterpret_cast<const char*>(row.data()), row.size() * 4));
        }
    });
    zip.finish();
}

}  // namespace velorn
